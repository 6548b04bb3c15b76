"""The real program under weston with Qt's Wayland platform, driven only over the
accessibility bus, as a screen reader or a test robot drives it, and judged on weston's
composited picture: the window maximized with its layout, the fronts at 0.5 c, the
picture frozen after Pause, and Ende ending the program with status 0; and the app id the
window tells weston, read from the protocol's log: the desktop entry's name.
    wayland_e2e_test.py PROGRAM
Exits with 77 (skipped) where weston or the bus cannot be set up, except in CI."""

import re
import sys
import time

from desktop import Checks, Desktop, artifacts, run
from screen_reader import (SOURCE_SPEED, end_with_ende, open_program, paused, running,
                           wait_for)

FRAME = 16  # the drawing area's black frame (Shape1) starts 16 pixels into the window
AREA = 24  # and the drawing area, 1000 x 500, 24 pixels
MIDDLE_ROW = 250

# The window's layout at the points the window's own tests probe, in window pixels.
PROBES = [
    ("window", (5, 5), 68),
    ("window right of the frame", (1040, 300), 68),
    ("window below the frame", (500, 640), 68),
    ("Shape1 outline, left", (16, 300), 0),
    ("Shape1 outline, inner edge", (23, 300), 0),
    ("Shape1 outline, top", (500, 20), 0),
    ("Shape2 outline, bottom", (500, 628), 0),
    ("Shape2 fill", (26, 540), 115),
    ("Shape2 fill right of the groups", (1020, 540), 115),
    ("Shape3 outline", (306, 580), 0),
    ("Shape3 outline, right", (700, 580), 0),
    ("drawing area, corner", (24, 24), 255),
    ("drawing area, middle", (524, 274), 255),
    ("drawing area, far corner", (1023, 523), 255),
]


def gray(pixel):
    """The gray level of a pixel of the window, which shows only grays."""
    return sum(pixel) // 3


def window_origin(shot):
    """Where the window's top-left corner is in the picture, found from the drawing area's
    black frame; weston's panel and Qt's title bar shift it. None while there is no frame."""
    pixels = shot.load()
    width, height = shot.size

    def frame_edge(points):
        run = 0
        for index, point in enumerate(points):
            run = run + 1 if pixels[point] == (0, 0, 0) else 0
            if run == 8:
                return index - 7
        return None

    top = frame_edge([(width // 2, y) for y in range(height)])
    if top is None or top + 300 >= height:
        return None
    left = frame_edge([(x, top + 300) for x in range(width)])
    return None if left is None else (left - FRAME, top - FRAME)


def middle_row(shot, origin):
    """The gray levels of the drawing area's middle row."""
    pixels = shot.load()
    x0, y0 = origin[0] + AREA, origin[1] + AREA + MIDDLE_ROW
    return [gray(pixels[x0 + x, y0]) for x in range(1000)]


def marker_x(shot, origin):
    """The x of the source marker on the drawing area's middle row, -1 where there is none.
    The marker is a black 5 x 5 square around an open centre, where a front that has just
    left the source may show: so its 24 black pixels are looked for, not the centre."""
    pixels = shot.load()
    x0, y0 = origin[0] + AREA, origin[1] + AREA + MIDDLE_ROW
    for x in range(2, 998):
        if all(pixels[x0 + x + dx, y0 + dy] == (0, 0, 0)
               for dy in range(-2, 3) for dx in range(-2, 3) if dx or dy):
            return x
    return -1


def crossings(row, start, end):
    """The x of every front crossing the row between start and end, darker than almost
    white, the first pixel of each run."""
    return [x for x in range(max(start, 0), min(end, len(row)))
            if row[x] < 240 and (x == 0 or row[x - 1] >= 240)]


def gaps(xs):
    return [b - a for a, b in zip(xs, xs[1:])]


def gaps_about(xs, gap):
    return len(xs) >= 4 and all(abs(g - gap) <= 2 for g in gaps(xs))


def drawing_area(shot, origin):
    return shot.crop((origin[0] + AREA, origin[1] + AREA,
                      origin[0] + AREA + 1000, origin[1] + AREA + 500)).tobytes()


def check_layout(shot, origin, check):
    """The window fills the output below the panel, from its left edge to its right and
    bottom edges, and shows its layout at the probes."""
    pixels = shot.load()
    width, height = shot.size
    right, bottom = (width - 10, origin[1] + 300), (width // 2, height - 10)
    check(origin[0] < 10 and gray(pixels[right]) == 68 and gray(pixels[bottom]) == 68,
          f"the window is not maximized: it starts at x = {origin[0]}; {pixels[right]} at "
          f"{right}, {pixels[bottom]} at {bottom} of the {width} x {height} output")
    for what, (x, y), level in PROBES:
        pixel = pixels[origin[0] + x, origin[1] + y]
        check(pixel == (level, level, level), f"{what} at ({x}, {y}) is {pixel}")


APP_ID = "de.zelkamor.schallwandel"  # the desktop entry de.zelkamor.schallwandel.desktop
SET_APP_ID = re.compile(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)')


def check_app_id(desktop, path, check):
    """Starts the program once more with libwayland's protocol log and checks the app id
    its window asks for: docks match the window to its launcher by it."""
    child = desktop.start(path, accessible=False, env={"WAYLAND_DEBUG": "1"}, log="wayland.log")

    def asked():
        with open(desktop.log_path("wayland.log"), errors="replace") as log:
            return SET_APP_ID.findall(log.read())

    app_ids = wait_for(asked, 30, step=0.2)
    child.terminate()
    child.wait(10)
    print(f"xdg_toplevel.set_app_id: {app_ids}", flush=True)
    check(app_ids == [APP_ID], f"the window's app id is {app_ids}, not {APP_ID!r}")


def marker_in(shot):
    """The x of the source marker in a picture, the window found in that picture; -1 where
    there is no marker or no window."""
    origin = window_origin(shot)
    return -1 if origin is None else marker_x(shot, origin)


def blank(shot):
    """Whether the picture's drawing area is all white: where weston falls far behind, Qt
    repaints the whole window, and the drawing area shows its picture again only with the
    loop's next copy."""
    origin = window_origin(shot)
    return origin is not None and set(drawing_area(shot, origin)) == {255}


def travel(desktop, program, readouts, check):
    """Starts the source and lets it travel in short runs, each ended with Pause, until a
    paused picture shows it past x = 200, every slot having emitted, with room ahead for
    its fronts; returns that picture, or None after 180 s. The read-outs seen during the
    runs go into readouts.
    The loop keeps its pace of a pass a millisecond, but while weston falls far behind the
    program (a cold and busy start) a picture can come late and miss the drawing area's
    copy, and the source can have crossed the drawing area by then: a run that took the source
    beyond reach starts again with Start, half as long, and so does one whose pictures have
    not shown the marker for a while (the first frame comes only after a few passes)."""
    seconds, unseen, seen = 0.4, 0, False
    program.press("Start")
    deadline = time.monotonic() + 180
    while time.monotonic() < deadline:
        time.sleep(seconds)
        readouts.add(program.readout())
        program.press("Pause")
        if not check(wait_for(lambda: paused(program), 10), "Pause did not turn into Weiter"):
            return None
        time.sleep(0.3)  # the loop's last pass shows its picture
        shot = desktop.screenshot()
        artifacts.picture("travelled.png", shot)
        marker = marker_in(shot)
        if 200 <= marker <= 900:
            return shot
        unseen = unseen + 1 if marker < 0 else 0
        if marker > 900 or (marker < 0 and seen) or unseen == 8:
            seconds, unseen, seen = max(seconds / 2, 0.05), 0, False
            print(f"the source went out of sight; from the start again in runs of "
                  f"{seconds:.2f} s", flush=True)
            program.press("Start")
        else:
            seen = seen or marker >= 0
            program.press("Weiter")
    return None


def main():
    check = Checks()
    with Desktop("wayland") as desktop:
        opened = open_program(desktop, sys.argv[1], check)
        if opened is None:
            return check.failures
        child, program = opened

        # The layout is judged once two pictures in a row show the window the same. Every
        # picture judged later finds the window anew: on a cold and busy start weston's
        # panel comes late, and the window can take its final place under it later still.
        shots = []

        def settled():
            shots.append(desktop.screenshot())
            artifacts.picture("opened.png", shots[-1])
            return (window_origin(shots[-1]) is not None and len(shots) > 1 and
                    shots[-1].tobytes() == shots[-2].tobytes())

        if not check(wait_for(settled, 30, step=0.2), "the window's frame is not in the picture"):
            return check.failures
        origin = window_origin(shots[-1])
        print(f"window at {origin} in the picture", flush=True)
        check_layout(shots[-1], origin, check)

        program.set_value(SOURCE_SPEED, 0.5)
        check(program.readout() == "0.500", f"the read-out shows {program.readout()!r} at 0.5 c")

        # Start, and let the source travel until every slot has emitted; the bus answers
        # all the while, and the read-out stays.
        started, first_call = time.monotonic(), len(program.latencies)
        readouts = set()
        shot = travel(desktop, program, readouts, check)
        if not check(shot is not None, "the source did not get past x = 200 (travelled.png "
                                       "shows the last paused picture)"):
            end_with_ende(desktop, child, program, check)
            return check.failures
        print(f"the source passed x = 200 after {time.monotonic() - started:.1f} s; while "
              f"the loop ran, {program.report(first_call)}", flush=True)
        check(readouts == {"0.500"}, f"the read-out showed {sorted(readouts)} during the run")
        artifacts.picture("paused.png", shot)
        origin = window_origin(shot)
        print(f"window at {origin} in the paused picture", flush=True)
        row = middle_row(shot, origin)
        marker = marker_x(shot, origin)
        ahead, behind = crossings(row, marker + 4, 1000), crossings(row, 0, marker - 3)
        print(f"marker at x = {marker}\nfronts ahead: gaps {gaps(ahead)}\n"
              f"fronts behind: gaps {gaps(behind)}", flush=True)
        check(gaps_about(ahead, 16), "the fronts ahead are not 16 pixels apart")
        check(gaps_about(behind, 48), "the fronts behind are not 48 pixels apart")
        time.sleep(1)
        later = desktop.screenshot()
        artifacts.picture("paused-later.png", later)
        later_origin = window_origin(later)
        check(later_origin is not None and
              drawing_area(later, later_origin) == drawing_area(shot, origin),
              "the picture changed after Pause (paused.png, paused-later.png)")

        # Weiter goes on from there, in short runs ended with Pause, as the source may go
        # fast: beyond the drawing area it has moved on too. A blank picture is no answer.
        # Ende ends the program.
        resumed, left = marker, False
        for run_number in range(10):
            program.press("Weiter")
            if run_number == 0:
                check(wait_for(lambda: running(program), 10), "Weiter did not turn into Pause")
            time.sleep(0.1)
            program.press("Pause")
            if not check(wait_for(lambda: paused(program), 10),
                         "Pause did not turn into Weiter again"):
                break
            time.sleep(0.3)  # the loop's last pass shows its picture
            later = desktop.screenshot()
            artifacts.picture("resumed.png", later)
            resumed = marker_in(later)
            left = resumed < 0 and window_origin(later) is not None and not blank(later)
            if resumed > marker or left or (0 <= resumed < marker):
                break
        check(resumed > marker or left, f"Weiter did not move the source on from x = {marker}: "
                                        f"the marker is at x = {resumed} (resumed.png)")
        end_with_ende(desktop, child, program, check)
        check_app_id(desktop, sys.argv[1], check)
    return check.failures


if __name__ == "__main__":
    sys.exit(run(main))
