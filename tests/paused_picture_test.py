"""The paused picture stays: the real program under a window manager (openbox) on a 1280 x
1024 Xvfb screen, driven by xdotool. With the source-speed bar 16 steps along, Start, and
Pause after four seconds, the drawing area shows the fronts; un-maximized, and then
minimized and restored, it shows the very same pixels. The window is found anew in every
picture, by the pixels of its layout. Prints the drawing area's count of non-white pixels
before and after each.
    paused_picture_test.py PROGRAM
Exits with 77 (skipped) where Xvfb, openbox or Pillow are missing, except in CI."""

import subprocess
import sys
import time

from desktop import Checks, Desktop, Unavailable, run
from screen_reader import wait_for

try:
    from PIL import ImageGrab
except ImportError:
    ImageGrab = None

SIZE = (1280, 1024)
LAYOUT = (1041, 641)  # the layout's width and height, margin included
# Pixels of the layout outside the drawing area, in the client area's pixels, with their
# gray: the form's gray, the black outlines of the shapes and the control strip's gray.
# Shape1's outer edges, each with the form's gray just outside, fix the place to the pixel.
PROBES = [((26, 540), 115), ((1020, 540), 115), ((306, 580), 0), ((700, 580), 0),
          ((500, 628), 0), ((5, 5), 68), ((500, 640), 68),
          ((15, 300), 68), ((16, 300), 0), ((23, 300), 0), ((1032, 300), 0), ((1033, 300), 68),
          ((500, 15), 68), ((500, 16), 0), ((500, 23), 0), ((500, 629), 68)]
DRAWING_AREA = (24, 24, 1024, 524)  # left, top, right, bottom (exclusive)
START, PAUSE = (72, 576), (160, 576)  # the buttons' centres in the client area


def find_layout(picture):
    """The client area's top-left on the picture: the place where every probe holds, or
    None where the layout is not whole on the screen."""
    pixels = picture.load()
    width, height = picture.size
    for y in range(height - LAYOUT[1] + 1):
        for x in range(width - LAYOUT[0] + 1):
            if all(pixels[x + px, y + py] == (gray, gray, gray) for (px, py), gray in PROBES):
                return x, y
    return None


class Window:
    """The program's window, seen in pictures of the screen and driven with xdotool."""

    def __init__(self, desktop, window_id):
        self.desktop = desktop
        self.id = window_id

    def tool(self, *command):
        return subprocess.run(command, env=self.desktop.env, check=True, timeout=10,
                              capture_output=True, text=True).stdout

    def state(self):
        return self.tool("xprop", "-id", self.id, "_NET_WM_STATE", "WM_STATE")

    def picture(self):
        return self.desktop.screenshot()

    def drawing_area(self):
        """The drawing area's pixels on a picture taken now, or None where the layout is
        not in it."""
        picture = self.picture()
        origin = find_layout(picture)
        if origin is None:
            return None
        left, top, right, bottom = DRAWING_AREA
        return picture.crop((origin[0] + left, origin[1] + top,
                             origin[0] + right, origin[1] + bottom))

    def settled_drawing_area(self):
        """The drawing area once two pictures a second apart agree on it: the frame of a
        restored window can arrive late and move it again."""
        last = None
        for _ in range(20):
            area = self.drawing_area()
            if area is not None and last is not None and area.tobytes() == last.tobytes():
                return area
            last = area
            time.sleep(1)
        return last

    def click(self, point):
        """Clicks a point of the client area, found on a picture taken now."""
        origin = wait_for(lambda: find_layout(self.picture()), 10)
        if origin is None:
            raise AssertionError("the window's layout is not on the screen")
        self.tool("xdotool", "mousemove", str(origin[0] + point[0]), str(origin[1] + point[1]),
                  "click", "1")


def non_white(area):
    return sum(pixel != (255, 255, 255) for pixel in area.getdata()) if area else 0


def compare(check, name, before, after):
    """Prints the two counts and checks that the drawing area shows the same pixels."""
    print(f"{name}: non-white pixels in the drawing area before {non_white(before)}, "
          f"after {non_white(after)}", flush=True)
    check(after is not None, f"{name}: the window's layout is not on the screen afterwards")
    check(after is not None and after.tobytes() == before.tobytes(),
          f"{name}: the drawing area does not show the paused picture any more")


def main():
    if ImageGrab is None:
        raise Unavailable("the Debian package python3-pil is not installed (./dev installs it)")
    program_path = sys.argv[1]
    check = Checks()
    with Desktop("xcb", screen_reader=False, width=SIZE[0], height=SIZE[1]) as desktop:
        desktop.start_window_manager()
        desktop.start(program_path, accessible=False)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                "Schallwandel"], env=desktop.env, capture_output=True,
                               text=True, timeout=30)
        if not check(found.returncode == 0 and found.stdout.split(), "the window did not appear"):
            print(desktop.log("program.log"))
            return check.failures
        window = Window(desktop, found.stdout.split()[0])
        if not check(wait_for(lambda: "MAXIMIZED_HORZ" in window.state(), 10),
                     "the window did not open maximized"):
            return check.failures
        window.settled_drawing_area()
        # Start has the focus; the source-speed bar is three Tabs along.
        window.tool("xdotool", "key", "--delay", "50", *["Tab"] * 3, *["Right"] * 16)
        window.click(START)
        time.sleep(4)
        window.click(PAUSE)
        paused = window.settled_drawing_area()
        if not check(non_white(paused) > 1000, "Start did not draw the fronts"):
            return check.failures

        window.tool("wmctrl", "-i", "-r", window.id, "-b", "remove,maximized_vert,maximized_horz")
        check(wait_for(lambda: "MAXIMIZED" not in window.state(), 10),
              "the window stayed maximized")
        compare(check, "un-maximized", paused, window.settled_drawing_area())

        window.tool("xdotool", "windowminimize", window.id)
        check(wait_for(lambda: "Iconic" in window.state(), 10), "the window was not minimized")
        window.tool("wmctrl", "-i", "-a", window.id)
        check(wait_for(lambda: "Normal" in window.state(), 10), "the window was not restored")
        compare(check, "minimized and restored", paused, window.settled_drawing_area())
        if check.failures:
            print(desktop.log("program.log"))
    return check.failures


if __name__ == "__main__":
    sys.exit(run(main))
