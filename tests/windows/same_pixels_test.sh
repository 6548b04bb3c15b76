#!/usr/bin/env bash
# The same pixels on both platforms: the Surface after the same scripted run (surface_dump)
# is byte for byte the same from the Linux build and, under Wine, from the Windows build.
#   same_pixels_test.sh LINUX_SURFACE_DUMP WINE_RUN WINDOWS_SURFACE_DUMP.exe
set -euo pipefail
linux_dump=$1 wine_run=$2 windows_dump=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$linux_dump" "$folder/linux.raw"
# The Windows program writes into the same folder, which Wine sees as drive Z:.
status=0
"$wine_run" "$windows_dump" "Z:$folder/windows.raw" || status=$?
((status == 0)) || exit $status  # 77 where Wine is missing: skipped
for build in linux windows; do
    echo "$build: $(stat -c %s "$folder/$build.raw") bytes, sha256 $(sha256sum <"$folder/$build.raw")"
done
size=$(stat -c %s "$folder/linux.raw")
if [[ $(stat -c %s "$folder/windows.raw") != "$size" ]]; then
    echo "FAILED: the Surfaces are not the same size" >&2
    exit 1
fi
if ! difference=$(cmp "$folder/linux.raw" "$folder/windows.raw"); then
    # cmp names the first differing byte, counted from 1; a picture is 1000 x 500 words.
    byte=$(sed -E 's/.* byte ([0-9]+).*/\1/' <<<"$difference")
    word=$(((byte - 1) / 4))
    echo "FAILED: the Surfaces differ first in picture $((word / 500000 + 1)) at" \
        "x = $((word % 1000)), y = $((word % 500000 / 1000)) ($difference)" >&2
    exit 1
fi
echo "PASSED: the same $size bytes"
