"""How fast the Windows build's animation runs under Wine at display scales of 100, 125 and
150 % and at simulation speeds 0, 25 and 50: the real Schallwandel.exe, maximized on a Wine
virtual desktop in Xvfb, with the source at 2 c. The source marker's travel between two
pictures taken some seconds apart gives frames per second, printed against the pace's
target (1000 / passes a frame, a pass a millisecond), with the share of a core that the
program, wineserver and Xvfb used meanwhile.
    wine_scale_pace.py WINE_RUN SCHALLWANDEL.exe [--scales 100,125,150] [--speeds 0,25,50]
                       [--seconds 2.5] [--repeat 2]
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
PASSES_PER_FRAME = {0: 28, 25: 16, 50: 9}  # sim's PassesPerFrame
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


def cpu_seconds(pid):
    """The CPU seconds, user and system, that the process has used, or 0 once it has gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rpartition(")")[2].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def processes(program, prefix):
    """The process ids of the program, of the prefix's wineserver and of Xvfb, as
    {what: [pid]}, from every process of this user."""
    found = {"program": [], "wineserver": [], "Xvfb": []}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                command = cmdline.read().split(b"\0")
            with open(f"/proc/{entry}/environ", "rb") as environ:
                ours = f"WINEPREFIX={prefix}".encode() in environ.read().split(b"\0")
        except OSError:
            continue
        name = os.path.basename(command[0].decode(errors="replace").replace("\\", "/"))
        if ours and name.lower() == os.path.basename(program).lower():
            found["program"].append(int(entry))
        elif ours and name.startswith("wineserver"):
            found["wineserver"].append(int(entry))
        elif name == "Xvfb" and f"{SCREEN[0]}x{SCREEN[1]}x24".encode() in command:
            found["Xvfb"].append(int(entry))
    return found


def measure(wine_run, program, dpi, speed, seconds):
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

            # The source's thumb dragged past its end, to 2 c; the simulation speed's past its
            # start to 0, past its end to 50, or left at 25.
            time.sleep(2)  # the window takes input a moment after it shows
            drags = [((336 + 24, 580 + 8), (336 + 400, 580 + 8))]
            if speed != 25:
                drags.append(((744 + 116, 580 + 8), (700 if speed == 0 else 1000, 580 + 8)))
            for thumb, end in drags:
                xdotool("mousemove", *at(*thumb))
                xdotool("mousedown", "1")
                xdotool("mousemove", *at((thumb[0] + end[0]) // 2, end[1]))
                xdotool("mousemove", *at(*end))
                xdotool("mouseup", "1")
            xdotool("mousemove", *at(32 + 40, 552 + 24), "click", "1")  # Start
            time.sleep(0.5)
            samples, cpu = [], []
            pids = processes(program, prefix)
            for _ in range(2):
                before = time.monotonic()
                shot = desktop.screenshot().convert("L")
                samples.append(((before + time.monotonic()) / 2, marker(shot, area)))
                cpu.append({what: sum(map(cpu_seconds, found)) for what, found in pids.items()})
                time.sleep(seconds)
            (t0, x0), (t1, x1) = samples
            shares = {what: (cpu[1][what] - cpu[0][what]) / (t1 - t0) for what in pids}
            if x0 is None or x1 is None or x1 >= area[1] - 3:
                raise RuntimeError(f"the marker was not seen inside the drawing area ({x0}, {x1})")
            frames = (x1 - x0) / (PIXELS_PER_FRAME * scale) / (t1 - t0)
            xdotool("mousemove", *at(208 + 40, 552 + 24), "click", "1")  # Ende
        finally:
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                           capture_output=True)
    return frames, shares


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("wine_run")
    parser.add_argument("program")
    parser.add_argument("--scales", default="100,125,150")
    parser.add_argument("--speeds", default="0,25,50")
    parser.add_argument("--seconds", type=float, default=2.5)
    parser.add_argument("--repeat", type=int, default=2)
    options = parser.parse_args()
    scales = [int(s) for s in options.scales.split(",")]
    speeds = [int(s) for s in options.speeds.split(",")]
    print(f"{'round':>5} {'scale':>6} {'speed':>5} {'frames/s':>9} {'target':>7} {'share':>6} "
          f"{'program CPU':>12} {'wineserver':>11} {'Xvfb':>7}")
    for round_ in range(1, options.repeat + 1):
        for percent in scales:
            for speed in speeds:
                # The desktop starts its processes in a folder of its own.
                frames, cpu = measure(os.path.abspath(options.wine_run),
                                      os.path.abspath(options.program), percent * 96 // 100,
                                      speed, options.seconds)
                target = 1000 / PASSES_PER_FRAME[speed]
                print(f"{round_:>5} {percent:>5}% {speed:>5} {frames:>9.1f} {target:>7.1f} "
                      f"{100 * frames / target:>5.1f}% {100 * cpu['program']:>10.1f} % "
                      f"{100 * cpu['wineserver']:>9.1f} % {100 * cpu['Xvfb']:>5.1f} %",
                      flush=True)


if __name__ == "__main__":
    main()
