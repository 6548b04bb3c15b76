"""The program as a blind user hears it: Debian's screen reader Orca, run against the real
program on Xvfb under openbox in the private desktop (its own D-Bus and accessibility bus,
a throwaway settings folder, no speech server, a German locale). The keyboard alone tabs
through every control, moves the source-speed bar, asks Orca where it is, walks the
read-out word by word, and presses Start, Pause, Weiter and Ende; Orca's debug log then
shows what it would have said, line by line ("SPEECH OUTPUT"), and every line expected
must be there, in order.
    orca_test.py PROGRAM
Exits with 77 (skipped) where Orca or the desktop cannot be set up, except in CI."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from desktop import Checks, Desktop, Unavailable, run
from screen_reader import find_program, wait_for

import pyatspi

GERMAN = "de_DE.UTF-8"

# Orca's own settings: no speech server, so that it does not start speech-dispatcher; it
# still logs every utterance.
ORCA_SETTINGS = {"speechServerFactory": "none", "speechFactoryModules": []}

# What the user does, and what Orca must say for it, in order. Each step is: what, the
# keys (xdotool's names), the control that has the focus afterwards, and the lines spoken.
STEPS = [
    ("the window opens", [], "Start", ["   Schallwandel Rahmen.", "Start Druckknopf."]),
    ("Tab to Ende", ["Tab"], "Ende", ["Ende Druckknopf."]),
    ("Tab to Pause", ["Tab"], "Pause", ["Pause Druckknopf."]),
    ("Tab to the source speed", ["Tab"], "Geschwindigkeit der Schallquelle",
     ["Geschwindigkeit der Schallquelle  Rollbalken 0.00.", "0,000 c."]),
    # On each step Orca says the bar's value, the speed in c, with the two decimals that a
    # step of 1/32 needs and a point. It reads the value when it handles a value change,
    # and says nothing when it has not changed since: on a busy machine it falls behind,
    # and only the last is sure.
    ("Right 16 times", ["Right"] * 16, "Geschwindigkeit der Schallquelle", ["0.50"]),
    ("Where am I", ["KP_Enter"], "Geschwindigkeit der Schallquelle",
     ["Geschwindigkeit der Schallquelle  Rollbalken 0.50 25 Prozent. 0,500 c."]),
    ("Tab to the simulation speed", ["Tab"], "Simulationsgeschwindigkeit",
     ["Simulationsgeschwindigkeit Rollbalken 25.", "25 von 50."]),
    ("Tab to the read-out", ["Tab"], "Geschwindigkeit der Schallquelle in c",
     ["Geschwindigkeit der Schallquelle in c Text.", "0,500 ausgewählt."]),
    # The caret back and on to the end of the read-out, a word at a time: Orca asks for the
    # word at the caret, at the end of the text too. What it says then depends on whether it
    # sees the key or the caret's move first; Where am I reads the whole text again.
    ("word by word", ["ctrl+Left", "ctrl+Right"], "Geschwindigkeit der Schallquelle in c", []),
    ("Where am I in the read-out", ["KP_Enter"], "Geschwindigkeit der Schallquelle in c",
     ["Geschwindigkeit der Schallquelle in c Text.", "0,500."]),
    ("Tab round to Start", ["Tab"], "Start", ["Start Druckknopf."]),
    ("Start, then Tab to Pause", ["space", "Tab", "Tab"], "Pause",
     ["Ende Druckknopf.", "Pause Druckknopf."]),
    ("Pause", ["space"], "Weiter", ["Weiter Druckknopf."]),
    ("Weiter", ["space"], "Pause", ["Pause Druckknopf."]),
    ("Pause again", ["space"], "Weiter", ["Weiter Druckknopf."]),
    ("Shift+Tab to Ende", ["shift+Tab"], "Ende", ["Ende Druckknopf."]),
]


# Orca reads the caret when it handles a caret move, and after a word move says the text
# between the caret and where it saw the caret last: each word move must have been handled
# before the next, on a busy machine too. Seconds after each key; 0.4 for the others.
PAUSES = {"ctrl+Left": 2.0, "ctrl+Right": 2.0}


def german_locale(desktop):
    """Compiles the German locale into the desktop's folder (the machine may have none)
    and returns the variables that select it, for Qt and for Orca's translations."""
    if not shutil.which("localedef") or not os.path.exists("/usr/share/i18n/locales/de_DE"):
        raise Unavailable("the German locale's sources are missing (Debian package locales)")
    folder = desktop.path("locale")
    os.mkdir(folder)
    subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(folder, GERMAN)],
                   capture_output=True, timeout=120)
    if not os.path.exists(os.path.join(folder, GERMAN, "LC_NUMERIC")):
        raise Unavailable("localedef could not compile the German locale")
    return {"LOCPATH": folder, "LC_ALL": GERMAN, "LANG": GERMAN, "LANGUAGE": "de"}


def registry(desktop, path, interface, method):
    """The printed reply of one call to the accessibility registry."""
    return subprocess.run(["dbus-send", "--bus=" + desktop.accessibility_bus, "--print-reply",
                           "--dest=org.a11y.atspi.Registry", path, f"{interface}.{method}"],
                          capture_output=True, text=True, timeout=30).stdout


def orca_listens(desktop):
    """Whether a screen reader has registered for focus events and for the keyboard."""
    events = registry(desktop, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                      "GetRegisteredEvents")
    keys = registry(desktop, "/org/a11y/atspi/registry/deviceeventcontroller",
                    "org.a11y.atspi.DeviceEventController", "GetKeystrokeListeners")
    return "Window:Activate" in events and "object path" in keys


def start_orca(desktop, env):
    """Starts Orca with a settings folder of its own and its debug log; returns its process
    once it listens on the accessibility registry."""
    if not shutil.which("orca"):
        raise Unavailable("Orca is not installed (Debian package orca; ./dev installs it)")
    settings = desktop.path("orca")
    os.mkdir(settings)
    with open(os.path.join(settings, "user-settings.conf"), "w") as conf:
        json.dump({"general": ORCA_SETTINGS, "pronunciations": {}, "keybindings": {},
                   "profiles": {"default": dict(ORCA_SETTINGS, profile=["Default", "default"])}},
                  conf)
    # Orca ends at once with status 1 while another Orca of this user runs (another test's):
    # then it is tried again a little later.
    for _ in range(30):
        orca = desktop.start_beside(["orca", "-u", settings, "--debug-file",
                                     desktop.log_path("orca.debug")], env, "orca.log")
        wait_for(lambda: orca.poll() is not None or orca_listens(desktop), 60, step=0.2)
        if orca.poll() is None and orca_listens(desktop):
            return orca
        if orca.poll() != 1:
            break
        time.sleep(2)
    raise Unavailable(f"Orca did not start (status {orca.poll()}; status 1 when another Orca "
                      f"of this user runs):\n" + desktop.log("orca.log"))


def stop_orca(desktop, orca, check):
    """Ends Orca by its pid and returns what it said. Orca handles the signal in Python,
    which runs only once its main loop wakes: a key press wakes it. It writes its debug
    log as it ends."""
    orca.send_signal(signal.SIGTERM)
    for _ in range(20):
        subprocess.run(["xdotool", "key", "shift"], env=desktop.env)
        try:
            orca.wait(1)
            break
        except subprocess.TimeoutExpired:
            pass
    check(orca.poll() is not None, "Orca did not end on SIGTERM; its log may be cut short")
    with open(desktop.log_path("orca.debug"), errors="replace") as log:
        # SPEECH OUTPUT: 'Start Druckknopf.'{'established': False}, the voice after the text
        return re.findall(r"SPEECH OUTPUT: '(.*?)' ?\{", log.read())


def focused_name(program):
    """The name of the control that has the keyboard focus, or None."""
    found = pyatspi.findDescendant(
        program.window, lambda accessible: accessible.getState().contains(pyatspi.STATE_FOCUSED))
    return found.name if found is not None else None


def main():
    check = Checks()
    with Desktop("xcb") as desktop:
        german = german_locale(desktop)
        env = dict(desktop.env, **german)
        desktop.start_window_manager()  # Orca follows only the active window
        child = desktop.start(sys.argv[1], env=german)
        program = find_program(child)
        if not check(program is not None, "the window did not appear on the accessibility bus"):
            print(desktop.log("program.log"))
            return check.failures
        orca = start_orca(desktop, env)
        time.sleep(1)  # Orca presents the active window once it listens
        for what, keys, focus, _ in STEPS:
            for key in keys:
                subprocess.run(["xdotool", "key", key], env=env, check=True)
                time.sleep(PAUSES.get(key, 0.4))  # for Orca to speak the result
            check(wait_for(lambda: focused_name(program) == focus, 10),
                  f"{what}: the focus is on {focused_name(program)!r}, not {focus!r}")
        time.sleep(1)  # Orca has the last step's events still to present
        subprocess.run(["xdotool", "key", "space"], env=env, check=True)  # on Ende
        try:
            status = child.wait(10)
            check(status == 0, f"the program ended with status {status}")
        except subprocess.TimeoutExpired:
            check(False, "Ende did not end the program")
        spoken = stop_orca(desktop, orca, check)
        at = 0  # every expected line, in order, among the lines spoken
        for what, _, _, lines in STEPS:
            for line in lines:
                found = next((i for i in range(at, len(spoken)) if spoken[i] == line), None)
                if check(found is not None, f"{what}: Orca did not say {line!r}"):
                    at = found + 1
        print("Orca said:\n  " + "\n  ".join(spoken))
        if check.failures:
            print("The program's output:\n" + desktop.log("program.log"))
    return check.failures


if __name__ == "__main__":
    sys.exit(run(main))
