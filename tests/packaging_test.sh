#!/usr/bin/env bash
# Installs the build into a scratch prefix and packs it as a .deb, then checks what a
# desktop and a package manager will see: the program that starts, a valid desktop entry,
# valid AppStream metadata with its German texts and screenshot, and the package's
# contents and dependencies.
#   packaging_test.sh ABSOLUTE_BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
id=de.zelkamor.schallwandel
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for file in "$prefix/bin/schallwandel" "$desktop" "$metainfo" \
            "$prefix/share/doc/schallwandel/README.md" "$prefix/share/doc/schallwandel/docs/screenshot.png"; do
    [[ -f $file ]] || fail "not installed: ${file#"$scratch"}"
done

desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate --no-net --strict "$metainfo" || fail "AppStream metadata"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -q "<summary>Doppler-Effekt und Machscher Kegel einer bewegten Schallquelle</summary>" "$metainfo" ||
    fail "German summary"
grep -q "<image>.*/docs/screenshot.png</image>" "$metainfo" || fail "screenshot"
grep -qx "Exec=schallwandel" "$desktop" || fail "Exec"

# The installed program starts and keeps running until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/schallwandel" || status=$?
[[ $status -eq 124 ]] || fail "the installed program exited with $status instead of running"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null
deb=$(echo "$scratch"/deb/schallwandel_*.deb)
[[ -f $deb ]] || fail "cpack made no package"
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation2; do
    [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/schallwandel ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml; do
    grep -q " $path\$" <<<"$contents" || fail "not in the package: $path"
done
echo "packaging: $(basename "$deb"), $(stat -c %s "$deb") bytes; depends on $depends"
