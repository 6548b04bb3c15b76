"""The real program on Xvfb with Qt's xcb platform, as a screen reader sees it over the
accessibility bus: every control by role and name, the scroll bars' ranges and labels,
both scroll bars set through their Value interface while the animation runs, with the
read-out following, and every button pressed through its action, Ende last.
    atspi_x11_test.py PROGRAM
Exits with 77 (skipped) where Xvfb or the bus cannot be set up, except in CI."""

import sys

from desktop import Checks, Desktop, run
from screen_reader import (SIMULATION_SPEED, SOURCE_SPEED, end_with_ende, open_program,
                           paused, running, wait_for)

# Each row sets a scroll bar and reads back its value and the read-out, in this order: the
# simulation speed's value is its position, the source speed's the speed in c.
VALUE_CASES = [  # what, scroll bar, value set, value read back, read-out
    ("simulation speed to schnell", SIMULATION_SPEED, 50, 50, "0.000"),
    ("simulation speed to langsam", SIMULATION_SPEED, 0, 0, "0.000"),
    ("simulation speed past schnell", SIMULATION_SPEED, 80, 50, "0.000"),
    ("simulation speed back to the middle", SIMULATION_SPEED, 25, 25, "0.000"),
    ("source speed to 0.5 c", SOURCE_SPEED, 0.5, 0.5, "0.500"),
    ("source speed to one step", SOURCE_SPEED, 1 / 32, 1 / 32, "0.031"),
    ("source speed between two steps", SOURCE_SPEED, 0.05, 2 / 32, "0.063"),
    ("source speed to 2 c", SOURCE_SPEED, 2, 2, "2.000"),
    ("source speed past 2 c", SOURCE_SPEED, 3.125, 2, "2.000"),
    ("source speed below 0", SOURCE_SPEED, -0.15625, 0, "0.000"),
]

# Each button pressed in turn, and which of Pause and Weiter shows afterwards.
PRESSES = [
    ("Start", running),
    ("Pause", paused),
    ("Weiter", running),
    ("Pause", paused),
    ("Start", running),  # starting over from a pause shows Pause again
]


def main():
    check = Checks()
    with Desktop("xcb") as desktop:
        opened = open_program(desktop, sys.argv[1], check)
        if opened is None:
            return check.failures
        child, program = opened

        program.press("Start")
        for what, name, number, expected, readout in VALUE_CASES:
            program.set_value(name, number)
            current = program.value(name)[2]
            check(current == expected, f"{what}: the value reads {current}, not {expected}")
            check(program.readout() == readout,
                  f"{what}: the read-out shows {program.readout()!r}, not {readout!r}")
        for button, shows in PRESSES:
            program.press(button)
            check(wait_for(lambda: shows(program), 10),
                  f"after {button}, {'Pause' if shows is running else 'Weiter'} does not show")
        end_with_ende(desktop, child, program, check)  # while the animation runs
    return check.failures


if __name__ == "__main__":
    sys.exit(run(main))
