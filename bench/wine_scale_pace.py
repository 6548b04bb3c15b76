"""How fast the Windows build's animation runs under Wine at display scales of 100, 125 and
150 %: the real Schallwandel.exe, maximized on a Wine virtual desktop in Xvfb, with the
source at 2 c and the simulation speed at 0 (28 loop passes a frame). The source marker's
travel between two pictures taken some seconds apart gives frames and passes per second,
and each scale's share of the rate at 100 % from the same round.
    wine_scale_pace.py WINE_RUN SCHALLWANDEL.exe [--scales 100,125,150] [--seconds 2.5]
                       [--repeat 2]
WINE_RUN is the Windows build's wine-run.sh; run it from the Windows build's folder."""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from desktop import Desktop  # noqa: E402

SCREEN = (1920, 1200)  # large enough for the layout at 150 %
PASSES_PER_FRAME = 28  # at simulation speed 0
PIXELS_PER_FRAME = 2  # the source at 2 c


def drawing_area(shot, scale):
    """The drawing area's left and right column, its middle row and the top of the window's
    client area in the picture, found from the black frame around the drawing area; None
    while the layout is not there."""
    pixels = shot.load()
    width, height = shot.size
    column = int(500 * scale)  # inside the frame, whatever the title bar's height
    top = next((y for y in range(height) if pixels[column, y] == 0), None)
    if top is None:
        return None
    inside = next((y for y in range(top, height) if pixels[column, y] == 255), None)
    if inside is None:
        return None
    row = inside + int(250 * scale)
    left = next((x for x in range(width) if pixels[x, row] == 255), None)
    if left is None or pixels[left - 1, row] != 0:
        return None
    # The drawing area lies 24 pixels into the window's client area.
    return left, left + int(1000 * scale) - 1, row, inside - int(24 * scale)


def marker(shot, area):
    """The rightmost pixel of the drawing area's middle row that is not white: the source
    marker, ahead of all its fronts above c."""
    left, right, row, _ = area
    pixels = shot.load()
    return next((x for x in range(right, left - 1, -1) if pixels[x, row] < 250), None)


def measure(wine_run, program, dpi, seconds):
    scale = dpi / 96
    with Desktop("xcb", screen_reader=False, width=SCREEN[0], height=SCREEN[1]) as desktop:
        prefix = tempfile.mkdtemp(dir=desktop.folder, prefix="wine.")
        env = dict(desktop.env, SCHALLWANDEL_WINEPREFIX=prefix,
                   SCHALLWANDEL_WINE_DESKTOP=f"{SCREEN[0]}x{SCREEN[1]}",
                   SCHALLWANDEL_WINE_DPI=str(dpi))
        desktop.start_beside(["bash", wine_run, program], env, "wine.log")
        try:
            deadline = time.monotonic() + 120
            area = None
            while area is None:
                if time.monotonic() > deadline:
                    raise RuntimeError("the window did not show:\n" + desktop.log("wine.log"))
                time.sleep(0.5)
                area = drawing_area(desktop.screenshot().convert("L"), scale)
            client_top = area[3]

            def at(x, y):
                return [str(int(x * scale)), str(client_top + int(y * scale))]

            def xdotool(*arguments):
                subprocess.run(["xdotool", *arguments], env=desktop.env, check=True)
                time.sleep(0.3)

            # Each slider's thumb dragged past its end: the source to 2 c, the simulation
            # speed to 0.
            time.sleep(2)  # the window takes input a moment after it shows
            for thumb, end in (((336 + 24, 580 + 8), (336 + 400, 580 + 8)),
                               ((744 + 116, 580 + 8), (700, 580 + 8))):
                xdotool("mousemove", *at(*thumb))
                xdotool("mousedown", "1")
                xdotool("mousemove", *at((thumb[0] + end[0]) // 2, end[1]))
                xdotool("mousemove", *at(*end))
                xdotool("mouseup", "1")
            xdotool("mousemove", *at(32 + 40, 552 + 24), "click", "1")  # Start
            time.sleep(0.5)
            samples = []
            for _ in range(2):
                before = time.monotonic()
                shot = desktop.screenshot().convert("L")
                samples.append(((before + time.monotonic()) / 2, marker(shot, area)))
                time.sleep(seconds)
            (t0, x0), (t1, x1) = samples
            if x0 is None or x1 is None or x1 >= area[1] - 3:
                raise RuntimeError(f"the marker was not seen inside the drawing area ({x0}, {x1})")
            frames = (x1 - x0) / (PIXELS_PER_FRAME * scale) / (t1 - t0)
            xdotool("mousemove", *at(208 + 40, 552 + 24), "click", "1")  # Ende
        finally:
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                           capture_output=True)
    return frames


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("wine_run")
    parser.add_argument("program")
    parser.add_argument("--scales", default="100,125,150")
    parser.add_argument("--seconds", type=float, default=2.5)
    parser.add_argument("--repeat", type=int, default=2)
    options = parser.parse_args()
    scales = [int(s) for s in options.scales.split(",")]
    print(f"{'round':>5} {'scale':>6} {'frames/s':>9} {'passes/s':>9} {'share':>6}")
    for round_ in range(1, options.repeat + 1):
        rates = {}
        for percent in scales:
            # The desktop starts its processes in a folder of its own.
            rates[percent] = measure(os.path.abspath(options.wine_run),
                                     os.path.abspath(options.program), percent * 96 // 100,
                                     options.seconds)
            share = rates[percent] / rates[scales[0]]
            print(f"{round_:>5} {percent:>5}% {rates[percent]:>9.1f} "
                  f"{rates[percent] * PASSES_PER_FRAME:>9.0f} {share:>6.2f}", flush=True)


if __name__ == "__main__":
    main()
