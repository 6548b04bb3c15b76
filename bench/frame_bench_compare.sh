#!/usr/bin/env bash
# A frame of StepFrame natively, in WebAssembly under node and in headless Chromium, and the
# ratios of the two wasm figures to the native one:
#   bench/frame_bench_compare.sh LINUX_BUILD BROWSER_BUILD [FRAMES] [ROUNDS]
# e.g. taskset -c 8-11 bench/frame_bench_compare.sh build build-web (several cores: Chromium
# runs processes of its own beside the benchmark)
# A round runs each of the three once, one after the other, so that a busy spell of a shared
# machine falls on all of them alike; each figure is the median over the rounds, with the
# smallest and the largest. Chromium is the one on PATH, launched as the page tests launch
# it, driven by the playwright-core that ./dev test installs for BROWSER_BUILD's page tests;
# without it, Chromium is left out.
set -euo pipefail
linux=$1 web=$2 frames=${3:-200000} rounds=${4:-5}
here=$(dirname "$0")
export NODE_PATH=${NODE_PATH:-$web/tests/page/npm/node_modules}
names=(native "wasm in node")
[[ -d $NODE_PATH/playwright-core ]] && names+=("wasm in Chromium") ||
    echo "no playwright-core in $NODE_PATH: Chromium left out" >&2

# The microseconds a frame that program number $1 prints.
frame() {
    case $1 in
    0) "$linux/bench/frame_bench" "$frames" ;;
    1) node --no-experimental-fetch "$web/bench/frame_bench.js" "$frames" ;;
    2) node "$here/frame_bench_chromium.js" "$web/bench/frame_bench.js" "$frames" ;;
    esac | sed -E 's/.*: ([0-9.]+) us a frame.*/\1/'
}

figures=()
for ((round = 1; round <= rounds; ++round)); do
    for i in "${!names[@]}"; do figures[i]+="$(frame "$i") "; done
done

# "median (smallest to largest)" of the figures in $1.
summary() {
    tr ' ' '\n' <<<"$1" | grep . | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.2f (%.2f to %.2f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "us a frame, median (smallest to largest) of $rounds rounds of $frames frames:"
for i in "${!names[@]}"; do printf '  %-18s %s\n' "${names[i]}:" "$(summary "${figures[i]}")"; done
native=$(summary "${figures[0]}" | cut -d' ' -f1)
for ((i = 1; i < ${#names[@]}; ++i)); do
    wasm=$(summary "${figures[i]}" | cut -d' ' -f1)
    awk -v name="${names[i]}" -v w="$wasm" -v n="$native" \
        'BEGIN { printf "%s / native: %.2f\n", name, w / n }'
done
