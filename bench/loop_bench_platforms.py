"""Runs loop_bench on Xvfb and under weston with Qt's Wayland platform, at each of the
given QT_SCALE_FACTORs, in one run on the same machine, and prints the reports (frames a
second against the pace's target, the program's and the display server's CPU), their
figures side by side and the rates at each scale as a share of the rate at the first:
    /usr/bin/python3 bench/loop_bench_platforms.py build/bench/loop_bench [--scales 1,1.5,2]
        [--repeat N]
With --repeat the whole round of platforms and scales runs N times, interleaved, and every
figure lists one value per round. weston runs headless with the pixman renderer, as a
desktop compositor has a renderer: without one, weston reads every byte of every buffer
the program commits, and the figures fall and scatter."""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))

from desktop import Desktop, Unavailable  # noqa: E402

PLATFORMS = [("Xvfb", "xcb"), ("weston", "wayland")]
# Large enough for the window at scale 2 (1119 x 1117 pixels at scale 1), so that the
# display server receives every pixel the program paints.
SCREEN = (2560, 2400)

# The figures of loop_bench's report: a label, the pattern of its line, and which number.
FIGURES = [
    (f"speed {speed:2d}, {unit}",
     rf"simulation speed {speed:2d}\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)%\s+([\d.]+) %\s+([\d.]+|-)",
     group)
    for speed in (0, 25, 50)
    for unit, group in (("frames/s", 1), ("target frames/s", 2), ("share of target, %", 3),
                        ("program CPU, %", 4), ("server CPU, %", 5))
]
# The figures whose share of the first scale's value is printed.
SCALED = ["speed 25, frames/s"]


def server_pid(desktop):
    """The process id of the desktop's display server, Xvfb or weston."""
    for child in desktop.children:
        if os.path.basename(str(child.args[0])) in ("Xvfb", "weston"):
            return child.pid
    raise Unavailable("no display server among the desktop's processes")


def report(loop_bench, platform, scale):
    """loop_bench's report on a private desktop of the platform at the scale factor."""
    with Desktop(platform, screen_reader=False, width=SCREEN[0], height=SCREEN[1]) as desktop:
        child = desktop.start(loop_bench, accessible=False,
                              env={"QT_SCALE_FACTOR": scale,
                                   "SCHALLWANDEL_SERVER_PID": str(server_pid(desktop))})
        status = child.wait(600)
        output = desktop.log("program.log", lines=100)
    if status != 0:
        raise RuntimeError(f"loop_bench failed on {platform} with status {status}:\n{output}")
    return output


def figure(output, pattern, group):
    found = re.search(pattern, output)
    try:
        return float(found.group(group)) if found else float("nan")
    except ValueError:
        return float("nan")


def listed(values, digits=0):
    return ", ".join(f"{value:.{digits}f}" for value in values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("loop_bench")
    parser.add_argument("--scales", default="1,2")
    parser.add_argument("--repeat", type=int, default=1)
    arguments = parser.parse_args()
    scales = arguments.scales.split(",")
    columns = [(name, platform, scale) for name, platform in PLATFORMS for scale in scales]
    # figures[column][label] lists one value per round
    figures = {column: {label: [] for label, _, _ in FIGURES} for column in columns}
    try:
        for round_ in range(arguments.repeat):
            for column in columns:
                name, platform, scale = column
                output = report(arguments.loop_bench, platform, scale)
                print(f"== round {round_ + 1}: {name} (QT_QPA_PLATFORM={platform}, "
                      f"QT_SCALE_FACTOR={scale})\n{output}", flush=True)
                for label, pattern, group in FIGURES:
                    figures[column][label].append(figure(output, pattern, group))
    except Unavailable as why:
        print(f"cannot run: {why}", file=sys.stderr)
        return 1
    print("== side by side (one value per round)")
    for label, _, _ in FIGURES:
        digits = 1
        print(label)
        for column in columns:
            name, _, scale = column
            print(f"  {name:7} scale {scale:4}  {listed(figures[column][label], digits)}")
    print(f"== share of the rate at scale {scales[0]} (one value per round)")
    for label in SCALED:
        print(label)
        for name, platform in PLATFORMS:
            first = figures[(name, platform, scales[0])][label]
            for scale in scales[1:]:
                shares = [value / base for value, base in
                          zip(figures[(name, platform, scale)][label], first)]
                print(f"  {name:7} scale {scale:4} / {scales[0]}  {listed(shares, 3)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
