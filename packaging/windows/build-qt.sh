#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source, once per machine.
#   build-qt.sh            print the prefix of the Qt for Windows, building it if missing
#   build-qt.sh --key      print only the cache key
# The result lives outside the work tree, in a cache folder named after everything it rests
# on: the Debian source version of qt6-base (the same as the Linux build's Qt, which also
# serves as the host Qt for moc, uic and rcc), the MinGW compiler's package version and a
# hash of this recipe and the toolchain file. Any change to one of those builds a new Qt.
# The build's output goes to stderr; only the prefix goes to stdout.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64-x86_64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/schallwandel

qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
recipe_hash=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
key="qt-${qt_source_version}-mingw-${compiler_version}-${recipe_hash}"
key=${key//[^A-Za-z0-9._-]/_}
if [[ ${1:-} == --key ]]; then
    echo "$key"
    exit 0
fi

prefix=$cache/$key
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# Two builds at once (./dev test beside ./dev windows) wait for each other instead of both
# building.
exec 9>"$cache/$key.lock"
flock 9
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$cache/$key.build
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
started=$SECONDS
{
    echo "Building Qt for Windows into $prefix (once per machine)"

    # The system's apt lists only binary packages; a private list with deb-src entries fetches
    # the source without touching /etc/apt.
    mkdir -p apt/parts apt/lists/partial
    for sources in /etc/apt/sources.list.d/*.sources; do
        sed 's/^Types:.*/Types: deb-src/' "$sources" >"apt/parts/$(basename "$sources")"
    done
    apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/parts"
         -o "Dir::State::Lists=$work/apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
    apt-get "${apt[@]}" -qq update
    apt-get "${apt[@]}" -qq source --download-only "qt6-base=$qt_source_version"
    # Unpacked with Debian's patches applied, as Debian builds it.
    dpkg-source --no-check -x qt6-base_*.dsc source >/dev/null
    cp source/debian/copyright "$work/debian-copyright"

    options=(
        # Windows on x86_64 with the GNU toolchain.
        -xplatform win32-g++
        # moc, uic and rcc run here: Debian's Qt of the same version provides them.
        -qt-host-path /usr
        -prefix "$prefix"
        -release
        # DLLs, as Qt's LGPL asks of a program that ships it (the user may swap them).
        -shared
        -nomake examples -nomake tests
        # Debian's tarball drops the Wintab header (wintab.h) this needs.
        -no-feature-tabletevent
        # Modules and libraries the program does not use; fewer DLLs and a shorter build.
        -no-feature-sql -no-feature-network -no-feature-printsupport
        -no-opengl -no-dbus -no-icu -no-openssl -no-libjpeg
        # Nothing from the Linux host may leak into a Windows build.
        -no-pkg-config
        # The rest comes with Qt's own copies, so no MinGW builds of them are needed.
        -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
        # (direct2d stays on: without it qwindows.dll does not link in 6.4.)
        --
        -DCMAKE_TOOLCHAIN_FILE="$prefix.toolchain.cmake"
        # Where the host Qt keeps its CMake packages on Debian (not under /usr/lib/cmake).
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    )
    # Qt's installed qt.toolchain.cmake names the file it chains to; a copy beside the prefix
    # keeps the prefix independent of the work tree it was built from.
    cp "$toolchain" "$prefix.toolchain.cmake"
    mkdir build
    cd build
    ../source/configure "${options[@]}" >configure.log 2>&1 || { tail -50 configure.log; exit 1; }
    cmake --build . --parallel "${SCHALLWANDEL_QT_JOBS:-$(nproc)}" >build.log 2>&1 ||
        { grep -B5 -A20 -m3 'error' build.log; exit 1; }
    cmake --install . >/dev/null
    # The licence texts and the source's name, for the notices that go with the DLLs.
    mkdir -p "$prefix/share/schallwandel"
    cp "$work/debian-copyright" "$prefix/share/schallwandel/qt6-base-copyright"
    cp ../source/LICENSES/LGPL-3.0-only.txt ../source/LICENSES/GPL-3.0-only.txt \
        "$prefix/share/schallwandel/"
    echo "$qt_source_version" >"$prefix/share/schallwandel/qt6-base-source-version"
    echo "Qt for Windows built in $((SECONDS - started)) s"
    touch "$prefix/.complete"
} >&2
rm -rf "$work"
echo "$prefix"
