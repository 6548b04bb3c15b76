"""The real program maximized under a window manager (openbox) on Xvfb screens too small for
its layout at a scale of 125 %: 1280 x 720 with QT_SCALE_FACTOR=1.25 and 1366 x 768 with
Xft.dpi 120. By real input alone (xdotool) it walks the controls with Tab, each coming
into view as it takes the focus; scrolls with the wheel to each control and clicks its
centre: Start starts the animation, the source-speed bar moves a step, the simulation-speed
bar follows a drag from its centre; it brings "langsam", "schnell", "Zelkamor 2010" and the
frame's far corner into view, judged on the screen's pixels; and Ende, last, ends the
program with status 0. The controls' places come from the accessibility bus.
    small_screen_test.py PROGRAM [FOLDER]
FOLDER, if given, receives a picture of the screen as each control is reached.
Exits with 77 (skipped) where Xvfb, openbox or the bus cannot be set up, except in CI."""

import math
import os
import subprocess
import sys
import time

from desktop import SKIPPED, Checks, Desktop, Unavailable, artifacts, check_ended, run
from screen_reader import READOUT, SIMULATION_SPEED, SOURCE_SPEED, find_program, wait_for

try:
    import pyatspi
except ImportError:  # the Desktop names the missing package
    pyatspi = None

SCALE = 1.25  # screen pixels per pixel of the layout, in both cases

# Each screen: its name, its size, the program's environment and the X resources.
SCREENS = [
    ("1280x720-scale125", (1280, 720), {"QT_SCALE_FACTOR": "1.25"}, None),
    ("1366x768-dpi120", (1366, 768), {}, "Xft.dpi:\t120\n"),
]

# The stored place of each control reached, in the layout's pixels from its top-left.
PLACES = {  # name: (AT-SPI role, left, top, width, height)
    "Start": ("ROLE_PUSH_BUTTON", 32, 552, 81, 49),
    "Pause": ("ROLE_PUSH_BUTTON", 120, 552, 81, 49),
    "Ende": ("ROLE_PUSH_BUTTON", 208, 552, 81, 49),
    SOURCE_SPEED: ("ROLE_SCROLL_BAR", 336, 580, 337, 17),
    SIMULATION_SPEED: ("ROLE_SCROLL_BAR", 744, 580, 233, 17),
    READOUT: ("ROLE_TEXT", 608, 548, 41, 20),
    "langsam": ("ROLE_LABEL", 744, 598, 52, 16),
    "schnell": ("ROLE_LABEL", 936, 598, 42, 16),
    "Zelkamor 2010": ("ROLE_LABEL", 32, 608, 116, 13),
}
LABELS = ("langsam", "schnell", "Zelkamor 2010")
FAR_CORNER = (1029, 625)  # inside the bottom-right corner of Shape1's black outline
NEAR_CORNER = (0, 625)  # the window's margin left of it
DRAWING_AREA = (24, 24, 1024, 524)  # left, top, right, bottom (exclusive)
OUTLINE_BOTTOM = 532  # where the black outline below the drawing area ends
WHEEL = {"up": "4", "down": "5", "left": "6", "right": "7"}  # X's wheel buttons
TAB_WALK = ["Ende", "Pause", SOURCE_SPEED, SIMULATION_SPEED, READOUT, "Start"]


class Screen:
    """The program's window on one screen, seen through the bus and the screen's pixels and
    driven with xdotool; places are in screen pixels, as (left, top, right, bottom)."""

    def __init__(self, desktop, program):
        self.desktop = desktop
        self.program = program

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.desktop.env, check=True, timeout=10)

    def picture(self):
        return self.desktop.screenshot()

    def accessible(self, name):
        return self.program.control(getattr(pyatspi, PLACES[name][0]), name)

    def place(self, accessible):
        """Where the accessible lies on the screen: the bus gives Qt's layout pixels."""
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return tuple(round(value * SCALE) for value in
                     (box.x, box.y, box.x + box.width, box.y + box.height))

    def origin(self):
        """The layout's top-left on the screen, in layout pixels, found from Start's place."""
        box = self.accessible("Start").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x - PLACES["Start"][1], box.y - PLACES["Start"][2]

    def at(self, x, y):
        """A point of the layout, on the screen."""
        left, top = self.origin()
        return round((left + x) * SCALE), round((top + y) * SCALE)

    def scroll_bars(self):
        """The places of the window's own scroll bars that show: those without a name."""
        found = pyatspi.findAllDescendants(
            self.program.window,
            lambda a: a.getRole() == pyatspi.ROLE_SCROLL_BAR and not a.name)
        return [self.place(bar) for bar in found]

    def view(self):
        """The part of the screen that shows the layout: the window's client area less its
        scroll bars, within the screen."""
        left, top, right, bottom = self.place(self.program.window)
        for bar_left, bar_top, bar_right, bar_bottom in self.scroll_bars():
            if bar_right - bar_left > bar_bottom - bar_top:  # along the bottom
                bottom = min(bottom, bar_top)
            else:
                right = min(right, bar_left)
        width, height = self.desktop.size
        return max(left, 0), max(top, 0), min(right, width), min(bottom, height)

    def in_view(self, name):
        left, top, right, bottom = self.place(self.accessible(name))
        view_left, view_top, view_right, view_bottom = self.view()
        return (view_left <= left and right <= view_right and
                view_top <= top and bottom <= view_bottom)

    def wheel_towards(self, name):
        """Turns the wheel once over the drawing area towards the named control (or point
        of the layout) as long as it is not whole in view; returns whether it is now."""
        if isinstance(name, tuple):
            x, y = self.at(*name)
            left, top, right, bottom = x, y, x + 1, y + 1
        else:
            if self.in_view(name):
                return True
            left, top, right, bottom = self.place(self.accessible(name))
        view_left, view_top, view_right, view_bottom = self.view()
        if view_left <= left and right <= view_right and view_top <= top and bottom <= view_bottom:
            return True
        direction = ("down" if bottom > view_bottom else "up" if top < view_top else
                     "right" if right > view_right else "left")
        # Over the drawing area's top-left, which lies in view as long as the view shows
        # its top: the wheel over a bar would move the bar instead.
        x, y = view_left + round(60 * SCALE), view_top + round(30 * SCALE)
        self.xdotool("mousemove", str(x), str(y), "click", WHEEL[direction])
        return False

    def bring_into_view(self, target):
        """Scrolls with the wheel until the control or point is in view; returns whether it
        got there."""
        for _ in range(40):
            if self.wheel_towards(target):
                return True
            time.sleep(0.15)
        return False

    def click_centre(self, name):
        left, top, right, bottom = self.place(self.accessible(name))
        self.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                     "click", "1")

    def save(self, folder, screen, what):
        """Keeps the screen's picture as a control is reached: among the run's artifacts,
        and in the folder if one is given."""
        picture = self.picture()
        artifacts.picture(f"reach-{what}.png", picture)
        if folder:
            picture.save(os.path.join(folder, f"reach-{screen}-{what}.png"))


def value(screen, name):
    return screen.accessible(name).queryValue().currentValue


def drawing_area_drawn(screen):
    """Whether the part of the drawing area in view shows anything but white."""
    picture = screen.picture().convert("RGB")
    view_left, view_top, view_right, view_bottom = screen.view()
    left, top = screen.at(DRAWING_AREA[0], DRAWING_AREA[1])
    right, bottom = screen.at(DRAWING_AREA[2], DRAWING_AREA[3])
    box = (max(left, view_left), max(top, view_top), min(right, view_right),
           min(bottom, view_bottom))
    return any(pixel != (255, 255, 255) for pixel in picture.crop(box).getdata())


def outline_whole(screen):
    """Whether the frame's outline below the drawing area, from the screen row it shares
    with the drawing area down, holds no pixel of the window's gray: scrolled during a
    run, a row left unpainted keeps what lay there before, the window's margin among it."""
    picture = screen.picture().convert("RGB")
    view_left, view_top, view_right, view_bottom = screen.view()
    origin_x, origin_y = screen.origin()
    box = (max(math.ceil((origin_x + DRAWING_AREA[0]) * SCALE), view_left),
           max(math.floor((origin_y + DRAWING_AREA[3]) * SCALE), view_top),
           min(math.floor((origin_x + DRAWING_AREA[2]) * SCALE), view_right),
           min(math.floor((origin_y + OUTLINE_BOTTOM) * SCALE), view_bottom))
    return (68, 68, 68) not in picture.crop(box).getdata()


def label_shows(screen, name):
    """Whether the label's place on the screen shows its white text on its gray."""
    pixels = list(screen.picture().convert("RGB").crop(screen.place(screen.accessible(name)))
                  .getdata())
    return (any(min(pixel) >= 230 for pixel in pixels) and
            any(all(abs(channel - 115) <= 2 for channel in pixel) for pixel in pixels))


def reach_every_control(desktop, program, child, name, folder, check):
    screen = Screen(desktop, program)
    check(bool(screen.scroll_bars()), f"{name}: the window shows no scroll bar")

    def misplaced():
        """The controls away from their stored places, asked in one go: the window manager
        may still be placing the window as it opens."""
        origin = screen.origin()
        found = []
        for control, (_, left, top, _, _) in PLACES.items():
            box = screen.accessible(control).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if (box.x - left, box.y - top) != origin:
                found.append(f"{control} at ({box.x}, {box.y})")
        return found

    wait_for(lambda: not misplaced(), 10)
    for control in misplaced():
        check(False, f"{name}: {control}, not at its stored place")

    # The keyboard alone: each control comes into view as Tab gives it the focus, from
    # Start, which has it as the window opens.
    start = screen.accessible("Start")
    check(wait_for(lambda: start.getState().contains(pyatspi.STATE_FOCUSED), 10),
          f"{name}: Start does not have the focus as the window opens")
    for control in TAB_WALK:
        screen.xdotool("key", "Tab")
        focused = screen.accessible(control)
        if check(wait_for(lambda: focused.getState().contains(pyatspi.STATE_FOCUSED), 5),
                 f"{name}: Tab did not bring the focus to {control}"):
            check(wait_for(lambda: screen.in_view(control), 5),
                  f"{name}: {control} has the focus but is not in view")

    # The mouse alone, the wheel to scroll.
    if check(screen.bring_into_view("Start"), f"{name}: Start cannot be scrolled into view"):
        screen.click_centre("Start")
        check(wait_for(lambda: drawing_area_drawn(screen), 10),
              f"{name}: Start did not start the animation")
        screen.save(folder, name, "start")
    if check(screen.bring_into_view(SOURCE_SPEED), f"{name}: the source-speed bar is out of reach"):
        screen.click_centre(SOURCE_SPEED)
        check(wait_for(lambda: value(screen, SOURCE_SPEED) == 1 / 32, 5),
              f"{name}: a click on the source-speed bar left it at {value(screen, SOURCE_SPEED)}")
        check(wait_for(lambda: program.readout() == "0.031", 5),
              f"{name}: the read-out shows {program.readout()!r}, not '0.031'")
        screen.save(folder, name, "source-speed")
    if check(screen.bring_into_view(SIMULATION_SPEED),
             f"{name}: the simulation-speed bar is out of reach"):
        # Its thumb sits at the centre: a drag from there moves it.
        left, top, right, bottom = screen.place(screen.accessible(SIMULATION_SPEED))
        x, y = (left + right) // 2, (top + bottom) // 2
        screen.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        screen.xdotool("mousemove", str(x + 40), str(y))
        screen.xdotool("mouseup", "1")
        check(wait_for(lambda: value(screen, SIMULATION_SPEED) > 25, 5),
              f"{name}: a drag from the simulation-speed bar's centre left it at "
              f"{value(screen, SIMULATION_SPEED)}")
        screen.save(folder, name, "simulation-speed")
    for label in LABELS:
        if check(screen.bring_into_view(label), f"{name}: {label!r} cannot be scrolled into view"):
            check(wait_for(lambda: label_shows(screen, label), 5),
                  f"{name}: {label!r} is in view but its place does not show it")
            screen.save(folder, name, label.split()[0].lower())
    # From the layout's left edge to its far corner, across the whole width during the run.
    check(screen.bring_into_view(NEAR_CORNER), f"{name}: the layout's left edge is out of reach")
    if check(screen.bring_into_view(FAR_CORNER), f"{name}: the frame's far corner is out of reach"):
        corner = wait_for(lambda: screen.picture().convert("RGB").getpixel(screen.at(*FAR_CORNER))
                          == (0, 0, 0), 5)
        check(corner, f"{name}: the frame's far corner does not show black")
        check(outline_whole(screen), f"{name}: scrolled during the run, the outline below "
                                     "the drawing area shows the window's gray")
        screen.save(folder, name, "far-corner")

    if check(screen.bring_into_view("Ende"), f"{name}: Ende cannot be scrolled into view"):
        screen.save(folder, name, "ende")
        screen.click_centre("Ende")
        check_ended(child, name, check)
    if check.failures:
        print(desktop.log("program.log"))


def test_screen(program_path, screen, folder):
    """Runs the checks on one screen; returns the count of failed checks."""
    check = Checks()
    name, (width, height), env, resources = screen
    with Desktop("xcb", width=width, height=height) as desktop:
        desktop.start_window_manager()
        if resources:
            desktop.set_resources(resources)
        desktop.env.update(env)
        child = desktop.start(program_path)
        program = find_program(child)
        if not check(program is not None, f"{name}: the window did not appear on the bus"):
            print(desktop.log("program.log"))
            return check.failures
        # Maximized by the window manager, the window takes the whole screen's width.
        check(wait_for(lambda: screen_width(program) >= width - 2, 10),
              f"{name}: the window did not open maximized")
        reach_every_control(desktop, program, child, name, folder, check)
    return check.failures


def main():
    """Runs each screen in a process of its own: pyatspi keeps to the first accessibility
    bus it has reached."""
    program_path, *rest = sys.argv[1:]
    if rest[-2:-1] == ["--screen"]:
        (screen,) = [screen for screen in SCREENS if screen[0] == rest[-1]]
        return test_screen(program_path, screen, rest[0] if len(rest) == 3 else None)
    failures = 0
    for screen in SCREENS:
        status = subprocess.run([sys.executable, __file__, program_path, *rest, "--screen",
                                 screen[0]], timeout=240).returncode
        if status == SKIPPED:
            raise Unavailable(f"{screen[0]}: skipped")
        print(f"{screen[0]}: {'failed' if status else 'passed'}", flush=True)
        failures += status != 0
    return failures


def screen_width(program):
    box = program.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return round(box.width * SCALE)


if __name__ == "__main__":
    # Each screen's process keeps its artifacts in a folder of its own.
    sys.exit(run(main, "small_screen_test" + ("/" + sys.argv[-1] if "--screen" in sys.argv
                                               else "")))
