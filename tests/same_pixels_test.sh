#!/usr/bin/env bash
# The same pixels on every platform: the Surface after the same scripted run (surface_dump)
# is byte for byte the same from the Linux build and from another build, run by its own
# means (the Windows build under Wine, the browser build under node).
#   same_pixels_test.sh LINUX_SURFACE_DUMP BUILD FOLDER_PREFIX COMMAND...
# COMMAND... runs the other build's surface_dump; it is given the file to write, in a folder
# that the program sees with FOLDER_PREFIX before it (Z: under Wine; none under node).
set -euo pipefail
linux_dump=$1 other=$2 prefix=$3
shift 3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$linux_dump" "$folder/linux.raw"
status=0
"$@" "$prefix$folder/$other.raw" || status=$?
((status == 0)) || exit $status  # 77 where Wine is missing: skipped
for build in linux "$other"; do
    echo "$build: $(stat -c %s "$folder/$build.raw") bytes, sha256 $(sha256sum <"$folder/$build.raw")"
done
size=$(stat -c %s "$folder/linux.raw")
if [[ $(stat -c %s "$folder/$other.raw") != "$size" ]]; then
    echo "FAILED: the Surfaces are not the same size" >&2
    exit 1
fi
if ! difference=$(cmp "$folder/linux.raw" "$folder/$other.raw"); then
    # cmp names the first differing byte, counted from 1; a picture is 1000 x 500 words.
    byte=$(sed -E 's/.* byte ([0-9]+).*/\1/' <<<"$difference")
    word=$(((byte - 1) / 4))
    echo "FAILED: the Surfaces differ first in picture $((word / 500000 + 1)) at" \
        "x = $((word % 1000)), y = $((word % 500000 / 1000)) ($difference)" >&2
    exit 1
fi
echo "PASSED: the same $size bytes"
