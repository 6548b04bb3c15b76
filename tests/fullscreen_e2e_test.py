"""The real program in full screen on a projector's screen, 1920 x 1080 and 1280 x 720: on
Xvfb under openbox, entered with F11 and driven by real input (xdotool), and under a
headless weston, which has no input device, driven over the accessibility bus. Each time
the whole form shows at the factor the window's rule gives (the smaller of the screen's
width over the form's 1049 and its height over the form's 645), centred: the layout's
probes are judged on the scaled picture and each control's place on the bus is its stored
one times the factor. Start, Pause, Weiter, both sliders and Ende work at those places (on
X the wheel too); on X, Esc leaves full screen with the layout back at 1:1, and a
double-click on the drawing area enters it again.
    fullscreen_e2e_test.py PROGRAM
Exits with 77 (skipped) where a display server or the bus cannot be set up, except in CI."""

import subprocess
import sys
import time

from desktop import SKIPPED, Checks, Desktop, Unavailable, artifacts, check_ended, run
from screen_reader import (SIMULATION_SPEED, SOURCE_SPEED, find_program, paused, running,
                           wait_for)
from wayland_e2e_test import PROBES, gray

try:
    import pyatspi
except ImportError:  # the Desktop names the missing package
    pyatspi = None

FORM = (1049, 645)  # the layout with its margins, which full screen fits to the screen
DRAWING_AREA = "Wellenbild"
# The stored place of each control driven, in the layout's pixels: (AT-SPI role, rect).
PLACES = {
    "Start": ("ROLE_PUSH_BUTTON", (32, 552, 81, 49)),
    "Pause": ("ROLE_PUSH_BUTTON", (120, 552, 81, 49)),
    "Weiter": ("ROLE_PUSH_BUTTON", (120, 552, 81, 49)),
    "Ende": ("ROLE_PUSH_BUTTON", (208, 552, 81, 49)),
    SOURCE_SPEED: ("ROLE_SCROLL_BAR", (336, 580, 337, 17)),
    SIMULATION_SPEED: ("ROLE_SCROLL_BAR", (744, 580, 233, 17)),
    DRAWING_AREA: ("ROLE_IMAGE", (24, 24, 1000, 500)),
}
# Each case: its name, the Qt platform and the screen's size.
CASES = [
    ("x11-1920x1080", "xcb", (1920, 1080)),
    ("x11-1280x720", "xcb", (1280, 720)),
    ("wayland-1920x1080", "wayland", (1920, 1080)),
    ("wayland-1280x720", "wayland", (1280, 720)),
]


def q_round(value):
    """Rounds as Qt's qRound does, halves away from zero (all values here are positive)."""
    return int(value + 0.5)


class Fit:
    """The form fitted to a screen: the factor and the scaled form's top-left corner."""

    def __init__(self, screen):
        self.factor = min(screen[0] / FORM[0], screen[1] / FORM[1])
        self.offset = ((screen[0] - q_round(FORM[0] * self.factor)) // 2,
                       (screen[1] - q_round(FORM[1] * self.factor)) // 2)

    def rect(self, rect):
        """A stored rect (left, top, width, height) as full screen places it, each edge
        scaled and rounded."""
        x, y, w, h = rect
        f = self.factor
        left, top = q_round(x * f), q_round(y * f)
        return (left + self.offset[0], top + self.offset[1],
                q_round((x + w) * f) - left, q_round((y + h) * f) - top)

    def point(self, point):
        """The screen pixel that shows the middle of a layout pixel."""
        return tuple(int((value + 0.5) * self.factor) + offset
                     for value, offset in zip(point, self.offset))

    def centre(self, name):
        x, y, w, h = self.rect(PLACES[name][1])
        return x + w // 2, y + h // 2


def misplaced_probes(shot, fit, drawing_area=True):
    """The layout's probes that the picture does not show at their scaled places."""
    pixels = shot.load()
    return [f"{what} at {fit.point(at)} is {pixels[fit.point(at)]}"
            for what, at, level in PROBES
            if (drawing_area or level != 255) and gray(pixels[fit.point(at)]) != level]


def place(program, name):
    """Where the control lies on the screen, as the bus tells: (left, top, width, height)."""
    role, _ = PLACES[name]
    box = program.control(getattr(pyatspi, role), name).queryComponent().getExtents(
        pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def misplaced_controls(program, fit):
    return [f"{name} at {place(program, name)}, not {fit.rect(rect)}"
            for name, (_, rect) in PLACES.items()
            if name != "Weiter" and place(program, name) != fit.rect(rect)]


def drawn(desktop, fit):
    """Whether the drawing area's scaled place shows anything but white."""
    x, y, w, h = fit.rect(PLACES[DRAWING_AREA][1])
    return any(pixel != (255, 255, 255)
               for pixel in desktop.screenshot().crop((x, y, x + w, y + h)).getdata())


class Input:
    """Real input on X (xdotool at the controls' scaled places, computed from the stored
    layout, not asked of the bus); on weston, which has no input device, the bus."""

    def __init__(self, desktop, program, fit):
        self.desktop, self.program, self.fit = desktop, program, fit
        self.x11 = desktop.platform == "xcb"

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], env=self.desktop.env, check=True,
                       timeout=10)

    def full_screen(self):
        if self.x11:
            self.xdotool("key", "F11")
        else:
            self.action(DRAWING_AREA, "Vollbild")

    def action(self, name, action_name):
        role, _ = PLACES[name]
        action = self.program.control(getattr(pyatspi, role), name).queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        action.doAction(names.index(action_name))

    def press(self, name):
        if self.x11:
            self.xdotool("mousemove", *self.fit.centre(name), "click", "1")
        else:
            self.program.press(name)

    def step_source_speed(self):
        """One step of the source-speed bar: a click into its groove right of the thumb."""
        if self.x11:
            self.xdotool("mousemove", *self.fit.centre(SOURCE_SPEED), "click", "1")
        else:
            self.program.set_value(SOURCE_SPEED, 1 / 32)

    def faster(self):
        """The simulation-speed bar's thumb, at its centre, dragged to the right."""
        if self.x11:
            x, y = self.fit.centre(SIMULATION_SPEED)
            self.xdotool("mousemove", x, y, "mousedown", "1")
            self.xdotool("mousemove", x + round(40 * self.fit.factor), y)
            self.xdotool("mouseup", "1")
        else:
            self.program.set_value(SIMULATION_SPEED, 35)


def check_scaled_layout(desktop, program, fit, name, check, picture):
    """Waits until the picture shows the whole form at the factor, then checks the probes
    and the controls' places on the bus."""
    wait_for(lambda: not misplaced_probes(desktop.screenshot(), fit), 15, step=0.2)
    shot = desktop.screenshot()
    artifacts.picture(picture, shot)
    for probe in misplaced_probes(shot, fit):
        check(False, f"{name}: {probe} in full screen ({picture})")
    wait_for(lambda: not misplaced_controls(program, fit), 5)
    for control in misplaced_controls(program, fit):
        check(False, f"{name}: {control} in full screen")


def test_case(program_path, case):
    """Runs the checks of one case; returns the count of failed checks."""
    check = Checks()
    name, platform, size = case
    fit = Fit(size)
    print(f"{name}: factor {fit.factor:.3f}, the form from {fit.offset}, the drawing area at "
          f"{fit.rect(PLACES[DRAWING_AREA][1])}", flush=True)
    with Desktop(platform, width=size[0], height=size[1]) as desktop:
        if platform == "xcb":
            desktop.start_window_manager()
        child = desktop.start(program_path)
        program = find_program(child)
        if program is None:
            desktop.check_platform()
            check(False, f"{name}: the window did not appear on the bus")
            print(desktop.log("program.log"))
            return check.failures
        drive = Input(desktop, program, fit)
        if drive.x11:  # F11 goes to the window with the focus
            start = program.button("Start")
            check(wait_for(lambda: start.getState().contains(pyatspi.STATE_FOCUSED), 10),
                  f"{name}: Start does not have the focus as the window opens")
        drive.full_screen()
        check_scaled_layout(desktop, program, fit, name, check, "full-screen.png")

        drive.press("Start")
        check(wait_for(lambda: drawn(desktop, fit), 10), f"{name}: Start did not start the run")
        drive.press("Pause")
        check(wait_for(lambda: paused(program), 10), f"{name}: Pause did not turn into Weiter")
        drive.press("Weiter")
        check(wait_for(lambda: running(program), 10), f"{name}: Weiter did not turn into Pause")
        drive.step_source_speed()
        check(wait_for(lambda: program.readout() == "0.031", 5),
              f"{name}: the read-out shows {program.readout()!r} after a step of the source "
              "speed, not '0.031'")
        if drive.x11:
            # The wheel, turned towards oneself over the source-speed bar, moves it a step on.
            drive.xdotool("mousemove", *fit.centre(SOURCE_SPEED), "click", "5")
            check(wait_for(lambda: program.readout() == "0.063", 5),
                  f"{name}: the read-out shows {program.readout()!r} after the wheel, not '0.063'")
        drive.faster()
        check(wait_for(lambda: program.value(SIMULATION_SPEED)[2] > 25, 5),
              f"{name}: the simulation speed stayed at {program.value(SIMULATION_SPEED)[2]}")
        artifacts.picture("running.png", desktop.screenshot())

        if drive.x11:
            # Esc leaves full screen: the drawing area is 1000 x 500 again. A double-click on
            # it enters full screen again.
            drive.xdotool("key", "Escape")
            check(wait_for(lambda: place(program, DRAWING_AREA)[2:] == (1000, 500), 10),
                  f"{name}: after Esc the drawing area is {place(program, DRAWING_AREA)}")
            x, y, w, h = place(program, DRAWING_AREA)
            drive.xdotool("mousemove", x + w // 2, y + h // 2, "click", "--repeat", "2", "1")
            check_scaled_layout(desktop, program, fit, name, check, "double-clicked.png")

        drive.press("Ende")
        check_ended(child, name, check)
        if check.failures:
            print(desktop.log("program.log"))
    return check.failures


def main():
    """Runs each case in a process of its own: pyatspi keeps to the first accessibility bus
    it has reached."""
    program_path, *rest = sys.argv[1:]
    if rest[:1] == ["--case"]:
        (case,) = [case for case in CASES if case[0] == rest[1]]
        return test_case(program_path, case)
    failures = 0
    for case in CASES:
        status = subprocess.run([sys.executable, __file__, program_path, "--case", case[0]],
                                timeout=240).returncode
        if status == SKIPPED:
            raise Unavailable(f"{case[0]}: skipped")
        print(f"{case[0]}: {'failed' if status else 'passed'}", flush=True)
        failures += status != 0
    return failures


if __name__ == "__main__":
    # Each case's process keeps its artifacts in a folder of its own.
    sys.exit(run(main, "fullscreen_e2e_test" + ("/" + sys.argv[-1] if "--case" in sys.argv
                                                 else "")))
