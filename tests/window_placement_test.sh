#!/usr/bin/env bash
# The real program in a real X server with a real window manager (openbox) on screens of
# four sizes: it opens maximized, and restored from maximized its outer frame is the
# stored one (138, 337, 1119 x 1117) where that lies on the screen, and otherwise fitted
# into the screen and centred, the control strip visible.
#   window_placement_test.sh PROGRAM
# Exits with 77 (skipped) when Xvfb or the window manager is missing outside CI.
set -euo pipefail
program=$1
for tool in Xvfb openbox xdotool wmctrl xprop xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        [[ ${CI:-} ]] && { echo "FAILED: $tool is not installed" >&2; exit 1; }
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done

# The logs of Xvfb, openbox and the program on each screen, kept in the working directory's
# artifacts/ (the build's tests folder under CTest) and named when the test fails.
artifacts=$PWD/artifacts/window_placement_test
rm -rf "$artifacts"
mkdir -p "$artifacts"

pids=()
cleanup() {
    ((${#pids[@]} == 0)) || kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    pids=()
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# Polls for up to ten seconds until the command succeeds.
eventually() {
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The outer frame of window $1 as "left top width height".
outer_frame() {
    local x y w h l r t b
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$1" | awk '/Height:/ {print $2}')
    IFS=', ' read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $((y))"
}
is_maximized() { xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_VERT.*MAXIMIZED_HORZ; }
is_restored() { ! xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED; }
frame_is() { [[ $(outer_frame "$1" | cut -d' ' -f1-4) == "$2" ]]; }

for screen in 2560x1600:"138 337 1119 1117" 1920x1080:"400 0 1119 1080" 1366x768:"123 0 1119 768" \
    1280x720:"80 0 1119 720"; do
    size=${screen%%:*} expected=${screen#*:}
    width=${size%x*} height=${size#*x}
    pids=()
    # -noreset: a wmctrl probe that leaves before openbox has connected would otherwise make
    # Xvfb start over under openbox's connection.
    exec {displayfd}< <(Xvfb -screen 0 "${size}x24" -nolisten tcp -noreset -displayfd 1 \
        2>"$artifacts/$size-xvfb.log")
    pids+=($!)
    read -r -t 10 number <&$displayfd || { fail "$size: Xvfb did not start"; continue; }
    export DISPLAY=:$number
    openbox >"$artifacts/$size-openbox.log" 2>&1 &
    pids+=($!)
    eventually wmctrl -m >/dev/null 2>&1 || { fail "$size: openbox did not start"; cleanup; continue; }
    "$program" >"$artifacts/$size-program.log" 2>&1 &
    pids+=($!)
    window=$(timeout 10 xdotool search --sync --onlyvisible --name Schallwandel | head -n 1 || true)
    if [[ -z $window ]]; then
        fail "$size: the window did not appear"
        cleanup
        continue
    fi
    eventually is_maximized "$window" || fail "$size: the window did not open maximized"
    eventually frame_is "$window" "0 0 $width $height" ||
        fail "$size: maximized, the frame is $(outer_frame "$window") instead of the screen"

    wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
    eventually is_restored "$window" || fail "$size: the window stayed maximized"
    eventually frame_is "$window" "$expected" ||
        fail "$size: restored, the frame is $(outer_frame "$window"), not $expected"
    read -r _ _ _ _ client_top < <(outer_frame "$window")
    # The control strip ends with Shape1's bottom edge, at y = 629 of the client area.
    ((client_top + 629 <= height)) || fail "$size: the control strip reaches below the screen"
    read -r left top frame_width frame_height _ < <(outer_frame "$window")
    ((left >= 0 && top >= 0 && left + frame_width <= width && top + frame_height <= height)) ||
        fail "$size: the restored frame hangs over the screen's edge"
    echo "$size: restored frame $(outer_frame "$window" | cut -d' ' -f1-4)"
    cleanup
    exec {displayfd}<&-
done
if ((failures == 0)); then
    rm -rf "$artifacts"
    rmdir "$PWD/artifacts" 2>/dev/null || true
    echo PASSED
else
    echo "The logs of this run are in $artifacts: $(ls "$artifacts" | tr '\n' ' ')"
fi
exit $((failures > 0))
