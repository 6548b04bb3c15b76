#!/usr/bin/env bash
# Installs the build into a scratch prefix and packs it as a .deb, then checks what a
# desktop, a software centre and a package manager will see: the program that starts, its
# icon at every size, a desktop entry and AppStream metadata that validate and are complete
# in German, the metadata's web elements with and without a web address, the licence, and an
# English-described package that lintian finds no error or warning in.
#   packaging_test.sh ABSOLUTE_BUILD_DIR
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
id=de.zelkamor.schallwandel
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
doc=$prefix/share/doc/schallwandel
for file in "$prefix/bin/schallwandel" "$desktop" "$metainfo" \
            "$prefix/share/man/man1/schallwandel.1.gz" "$prefix/share/man/de/man1/schallwandel.1.gz" \
            "$doc/README.md" "$doc/copyright" "$doc/changelog.gz" "$doc/docs/anleitung.md" \
            "$doc"/docs/welle-v{0,16,32,48,64}.png; do
    [[ -f $file ]] || fail "not installed: ${file#"$scratch"}"
done

# The icon in the hicolor theme at every size it is drawn in, each picture of its folder's size.
icons=()
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [[ -f $icon ]] || fail "not installed: ${icon#"$scratch"}"
    [[ $(file -b "$icon") == "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" ]] ||
        fail "${icon#"$scratch"}: $(file -b "$icon")"
    icons+=("./usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done

# The desktop entry: valid without even a hint, and every text in English with its German.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop entry: $report"
[[ -z $report ]] || fail "desktop entry: $report"
for key in Name GenericName Comment Keywords; do
    grep -q "^$key=." "$desktop" || fail "desktop entry without $key"
    grep -q "^$key\[de\]=." "$desktop" || fail "desktop entry without $key[de]"
done
grep -qx "Exec=schallwandel" "$desktop" || fail "Exec"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
# X11 desktops match the window to its entry by its WM_CLASS, which Qt takes from the
# program's name (e2e_test reads it from the window).
grep -qx "StartupWMClass=schallwandel" "$desktop" || fail "StartupWMClass"

# AppStream metadata, checked offline: no error, warning, info or pedantic hint.
validate() {
    local report
    report=$(appstreamcli validate --pedantic --no-net "$1" 2>&1) || fail "AppStream metadata $1: $report"
    ! grep -q '^[EWIP]: ' <<<"$report" || fail "AppStream metadata $1: $report"
}
# check_german FILE ELEMENT...: the file has each element, and as many in German as in English.
count() { grep -c -- "$1" "$2" || true; }
check_german() {
    local file=$1 english german element
    shift
    for element; do
        english=$(count "<$element>" "$file")
        german=$(count "<$element xml:lang=\"de\">" "$file")
        ((english > 0 && english == german)) ||
            fail "$file: $english English and $german German <$element> elements"
    done
}
validate "$metainfo"
check_german "$metainfo" summary p
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "project licence"
grep -q "<icon type=\"stock\">$id</icon>" "$metainfo" || fail "the metadata names no stock icon $id"

# Without a web address the metadata names no homepage and no screenshots; with one,
# the guide's five pictures under it, half the speed of sound first and the default.
bare=$scratch/bare.xml
cmake -DOUTPUT="$bare" -DVERSION=1.0.0 -P "$source/packaging/metainfo.cmake"
validate "$bare"
! grep -q "<url\|<screenshot" "$bare" || fail "web elements without a web address"
web=https://schallwandel.invalid/pages
published=$scratch/published.xml
cmake -DOUTPUT="$published" -DVERSION=1.0.0 -DWEB_URL=$web -P "$source/packaging/metainfo.cmake"
validate "$published"
check_german "$published" summary p caption
grep -q "<url type=\"homepage\">$web</url>" "$published" || fail "homepage"
images=$(grep -o "<image>[^<]*</image>" "$published" | tr '\n' ' ')
expected=""
for speed in 16 0 32 48 64; do expected+="<image>$web/docs/welle-v$speed.png</image> "; done
[[ $images == "$expected" ]] || fail "screenshots: $images"
grep -A3 '<screenshot type="default">' "$published" | grep -q "welle-v16.png" || fail "default screenshot"
(($(count "<screenshot[ >]" "$published") == 5 && $(count "<caption>" "$published") == 5)) ||
    fail "not five screenshots with a caption each"

# The licence the package states is the project's.
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holder" "$doc/copyright" || fail "copyright holder, not $holder"
diff <(tail -n +5 "$source/LICENSE") \
     <(sed -n '/^License: MIT$/h; //!H; ${x; p}' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') >&2 ||
    fail "the copyright file's licence text differs from LICENSE"

# The installed program starts and keeps running until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/schallwandel" || status=$?
[[ $status -eq 124 ]] || fail "the installed program exited with $status instead of running"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null
deb=$(echo "$scratch"/deb/schallwandel_*.deb)
[[ -f $deb ]] || fail "cpack made no package"
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n; do
    [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
# Wayland desktops want Qt's own Wayland platform; X11 ones do without it.
[[ $(dpkg-deb --field "$deb" Recommends) == qt6-wayland ]] || fail "the package does not recommend qt6-wayland"
# Debian wants the package described in English.
[[ $(dpkg-deb --field "$deb" Description | head -n 1) == "Doppler effect and Mach cone of a moving sound source" ]] ||
    fail "the package's summary: $(dpkg-deb --field "$deb" Description | head -n 1)"
! dpkg-deb --field "$deb" Description | grep -q "[äöüß]\|Schallquelle" ||
    fail "the package's description is not English: $(dpkg-deb --field "$deb" Description)"
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/schallwandel ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/man/man1/schallwandel.1.gz ./usr/share/doc/schallwandel/copyright "${icons[@]}"; do
    grep -q " $path\$" <<<"$contents" || fail "not in the package: $path"
done
# lintian warns about running as root, which CI does; everything else it says counts.
report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
report=$(grep -v "^running with root privileges is not recommended!$" <<<"$report" || true)
echo "lintian: ${report:-no error or warning}"
echo "packaging: $(basename "$deb"), $(stat -c %s "$deb") bytes; depends on $depends"
