"""Runs loop_bench on Xvfb and then under weston with Qt's Wayland platform, in one run on
the same machine, and prints both reports and their figures side by side:
    /usr/bin/python3 bench/loop_bench_platforms.py build/bench/loop_bench
weston runs headless with the pixman renderer, as a desktop compositor has a renderer:
without one, weston reads every byte of every buffer the program commits, and the
figures fall and scatter."""

import os
import re
import sys

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))

from desktop import Desktop, Unavailable  # noqa: E402

PLATFORMS = [("Xvfb", "xcb"), ("weston", "wayland")]

# The figures of loop_bench's report: a label, the pattern of its line, and which number.
FIGURES = [
    ("bare loop, passes/s", r"bare loop .*\)\s+(\d+)", 1),
    ("animation loop at speed 25, passes/s", r"animation loop at simulation speed 25\s+(\d+)", 1),
] + [
    (f"speed {speed:2d}, {unit}", rf"simulation speed {speed:2d}\s+(\d+) frames/s\s+\(\s*(\d+)",
     group)
    for speed in (0, 25, 50) for unit, group in (("frames/s", 1), ("passes/s", 2))
]


def report(loop_bench, platform):
    """loop_bench's report on a private desktop of the platform."""
    with Desktop(platform, screen_reader=False) as desktop:
        child = desktop.start(loop_bench, accessible=False)
        status = child.wait(600)
        output = desktop.log("program.log", lines=100)
    if status != 0:
        raise RuntimeError(f"loop_bench failed on {platform} with status {status}:\n{output}")
    return output


def figure(output, pattern, group):
    found = re.search(pattern, output)
    return found.group(group) if found else "?"


def main():
    loop_bench = sys.argv[1]
    outputs = {}
    try:
        for name, platform in PLATFORMS:
            outputs[name] = report(loop_bench, platform)
            print(f"== {name} (QT_QPA_PLATFORM={platform})\n{outputs[name]}", flush=True)
    except Unavailable as why:
        print(f"cannot run: {why}", file=sys.stderr)
        return 1
    print("== side by side")
    print(f"{'':40}" + "".join(f"{name:>10}" for name, _ in PLATFORMS))
    for label, pattern, group in FIGURES:
        print(f"{label:40}" + "".join(f"{figure(outputs[name], pattern, group):>10}"
                                      for name, _ in PLATFORMS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
