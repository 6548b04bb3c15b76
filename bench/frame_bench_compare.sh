#!/usr/bin/env bash
# A frame of StepFrame natively and in WebAssembly under node, and the ratio of the two:
#   bench/frame_bench_compare.sh LINUX_BUILD BROWSER_BUILD [FRAMES]
# e.g. taskset -c 3 bench/frame_bench_compare.sh build build-web
set -euo pipefail
native=$1/bench/frame_bench wasm=$2/bench/frame_bench.js frames=${3:-200000}
figure() { sed -E 's/.*: ([0-9.]+) us a frame.*/\1/' <<<"$1"; }
native_line=$("$native" "$frames")
wasm_line=$(node --no-experimental-fetch "$wasm" "$frames")
echo "native: $native_line"
echo "wasm:   $wasm_line"
awk -v n="$(figure "$native_line")" -v w="$(figure "$wasm_line")" \
    'BEGIN { printf "wasm / native: %.2f\n", w / n }'
