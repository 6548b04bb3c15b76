"""The program as a screen reader sees it over the accessibility bus (AT-SPI): its window
and controls found by role and name, buttons pressed through their Action interface,
scroll bars set through their Value interface and the read-out read through its Text."""

import statistics
import subprocess
import time

try:
    import pyatspi
except ImportError:  # the Desktop names the missing package
    pyatspi = None

APPLICATION = "schallwandel"
TITLE = "   Schallwandel"
SOURCE_SPEED = "Geschwindigkeit der Schallquelle"
SIMULATION_SPEED = "Simulationsgeschwindigkeit"
READOUT = "Geschwindigkeit der Schallquelle in c"
BUTTONS = ("Start", "Ende", "Pause", "Weiter")


def wait_for(condition, seconds, step=0.05):
    """Polls condition() until it holds or the seconds are up; returns its last result."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(step)


class Program:
    """The running program's window on the accessibility bus. Every call asks the program
    itself (nothing is cached on this side) and its time is kept for the report; controls
    are looked up once, by role and name, as a screen reader keeps hold of them."""

    def __init__(self, window):
        self.window = window
        self.latencies = []  # seconds, one per call to the program after the look-ups
        self._controls = {}

    def _timed(self, call):
        start = time.monotonic()
        try:
            return call()
        finally:
            self.latencies.append(time.monotonic() - start)

    def control(self, role, name):
        """The control with this AT-SPI role and accessible name, or None."""
        if (role, name) not in self._controls:
            self._controls[role, name] = pyatspi.findDescendant(
                self.window, lambda accessible: accessible.getRole() == role and
                accessible.name == name)
        return self._controls[role, name]

    def button(self, name):
        """The push button with this text, or None."""
        return self.control(pyatspi.ROLE_PUSH_BUTTON, name)

    def scroll_bar(self, name):
        """The scroll bar with this accessible name, or None."""
        return self.control(pyatspi.ROLE_SCROLL_BAR, name)

    def showing(self, name):
        """Whether the button with this text is on screen now."""
        button = self.button(name)
        return self._timed(lambda: button.getState().contains(pyatspi.STATE_SHOWING))

    def press(self, name):
        """Presses a button through its "Press" action, as a screen reader's user would."""
        action = self.button(name).queryAction()
        names = [action.getName(index).lower() for index in range(action.nActions)]
        self._timed(lambda: action.doAction(names.index("press")))

    def value(self, name):
        """A scroll bar's (minimum, maximum, current) values."""
        value = self.scroll_bar(name).queryValue()
        return self._timed(lambda: (value.minimumValue, value.maximumValue, value.currentValue))

    def set_value(self, name, number):
        """Sets a scroll bar's value through its Value interface: the simulation speed's
        position, the source speed in c."""
        value = self.scroll_bar(name).queryValue()
        self._timed(lambda: setattr(value, "currentValue", number))

    def readout(self):
        """The text that the source-speed read-out shows."""
        text = self.control(pyatspi.ROLE_TEXT, READOUT).queryText()
        return self._timed(lambda: text.getText(0, -1))

    def labels(self, name):
        """The names of the controls that label the scroll bar with this name."""
        relations = self._timed(self.scroll_bar(name).getRelationSet)
        return [relation.getTarget(index).name for relation in relations
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                for index in range(relation.getNTargets())]

    def report(self, since=0):
        """The count and times of the calls made from the given call on, in milliseconds."""
        ms = sorted(seconds * 1000 for seconds in self.latencies[since:])
        if not ms:
            return "no AT-SPI calls"
        return (f"{len(ms)} AT-SPI calls answered in {ms[0]:.1f} to {ms[-1]:.1f} ms "
                f"(median {statistics.median(ms):.1f} ms)")


def find_program(child, seconds=30):
    """The program's window once the program has registered on the bus and shows it; None
    if it does not within the seconds, or the program's process (a Popen) has ended."""
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.setCacheMask(pyatspi.cache.NONE)  # read the program's state, never a copy

    def window():
        for application in desktop:
            if application is not None and application.name == APPLICATION:
                application.setCacheMask(pyatspi.cache.NONE)
                # The window is a frame, as screen readers announce a window.
                for child in application:
                    if (child.getRole() == pyatspi.ROLE_FRAME and child.name == TITLE and
                            child.getState().contains(pyatspi.STATE_SHOWING)):
                        return child
        return None

    found = None

    def shown_or_ended():
        nonlocal found
        found = window()
        return found is not None or child.poll() is not None

    wait_for(shown_or_ended, seconds, step=0.1)
    return Program(found) if found is not None else None


def open_program(desktop, path, check):
    """Starts the program on the desktop and checks what a screen reader finds as its
    window opens (check_start_view); returns the program's process and its window, or
    None when there is nothing more to check."""
    child = desktop.start(path)
    program = find_program(child)
    if program is None:
        desktop.check_platform()
        check(False, "the window did not appear on the accessibility bus")
        print(desktop.log("program.log"))
        return None
    if not check_start_view(program, check):
        return None
    return child, program


def end_with_ende(desktop, child, program, check):
    """Presses Ende, which must end the program with status 0, and reports the bus's
    answer times, and the program's output if anything failed."""
    program.press("Ende")
    try:
        status = child.wait(10)
        check(status == 0, f"the program ended with status {status}")
    except subprocess.TimeoutExpired:
        check(False, "Ende did not end the program")
    print(program.report(), flush=True)
    if check.failures:
        print(desktop.log("program.log"))


def check_start_view(program, check):
    """What a screen reader finds in the window as it opens: every control by role and
    name, the scroll bars' ranges, values and labels, the read-out, and Pause showing
    where Weiter is hidden. Returns False when controls are missing, as nothing more can
    be checked then."""
    controls = [(pyatspi.ROLE_PUSH_BUTTON, name) for name in BUTTONS] + [
        (pyatspi.ROLE_SCROLL_BAR, SOURCE_SPEED),
        (pyatspi.ROLE_SCROLL_BAR, SIMULATION_SPEED),
        (pyatspi.ROLE_TEXT, READOUT),
    ]
    found = [check(program.control(role, name) is not None, f"no {role} named {name!r} on the bus")
             for role, name in controls]
    if not all(found):
        return False
    for name, expected in ((SOURCE_SPEED, (0, 2, 0)), (SIMULATION_SPEED, (0, 50, 25))):
        values = program.value(name)
        check(values == expected, f"{name}: minimum, maximum, value are {values}, "
                                  f"not {expected}")
        labels = [label.strip() for label in program.labels(name)]
        check(labels == [name], f"{name} is labelled by {labels}")
    check(program.readout() == "0.000", f"the read-out shows {program.readout()!r}")
    check(program.showing("Pause"), "Pause does not show at start")
    check(not program.showing("Weiter"), "Weiter shows at start")
    return True


def paused(program):
    """Whether Weiter shows in the place of Pause."""
    return program.showing("Weiter") and not program.showing("Pause")


def running(program):
    """Whether Pause shows in the place of Weiter."""
    return program.showing("Pause") and not program.showing("Weiter")
