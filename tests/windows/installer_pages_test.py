"""The installer's pages as a person sees them, at a display scale of 100, 125 or 150 %
(the prefix's LogPixels 96, 120 or 144) on a 1366 x 768 Wine virtual desktop in Xvfb:
the installer is walked page by page with Return, from Willkommen to Fertigstellen, then
the uninstaller's pages; on every page each text must fit the room its control has. To
tell, window_texts (run in the same prefix) makes each text's control larger, and the
test looks whether any of the text shows in the room added.
    installer_pages_test.py SETUP.exe WINE_RUN WINDOW_TEXTS.exe [--dpi 120 ...] [--shots DIR]
--shots keeps a screenshot of every page in DIR, named after the scale and the page.
Exits with 77 (skipped) where Wine or Xvfb is missing, except in CI."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no cache in the source tree

from desktop import Checks, Desktop, Unavailable, artifacts, run  # noqa: E402
from installer_test import WinePrefix, wait_for  # noqa: E402

SCREEN = (1366, 768)
GROWTH = 60  # pixels by which a text's control grows to show what of the text is cut off
# The pages in the order Return walks them: a text each shows, and the page's name.
INSTALLER_PAGES = [
    ("Willkommen zur Installation", "willkommen"),
    ("Lizenzabkommen", "lizenz"),
    ("Benutzer auswählen", "benutzer"),
    ("Zielverzeichnis auswählen", "zielverzeichnis"),
    ("Die Installation von Schallwandel wird abgeschlossen", "fertigstellen"),
]
UNINSTALLER_PAGES = [
    ("Deinstallation von Schallwandel", "entfernen"),
    ("Die Deinstallation ist vollständig", "entfernt"),
]


class Texts:
    """window_texts in the prefix: the page's texts, and what of each does not fit."""

    def __init__(self, prefix, program):
        self.prefix = prefix
        self.program = program

    def run(self, *arguments):
        """window_texts' output lines, or None when it fails."""
        for _ in range(3):
            try:
                result = self.prefix.wine(self.program, *arguments, timeout=30)
            except subprocess.TimeoutExpired:
                # Now and then a Wine program hangs at its start; the next one does not.
                print(f"  window_texts {' '.join(arguments)} hung; once more", flush=True)
                continue
            if result.returncode != 0:
                if arguments[0] != "list":  # no dialog yet is no news while pages change
                    print(f"  window_texts {' '.join(arguments)}: status {result.returncode} "
                          + (result.stdout + result.stderr).strip()[-500:], flush=True)
                return None
            return result.stdout.splitlines()
        raise RuntimeError(f"window_texts {' '.join(arguments)} hangs")

    def page(self):
        """The open dialogs' texts as (handle, (x, y, w, h), text) of each control."""
        found = []
        for line in self.run("list", "Schallwandel") or []:
            handle, place, size, _layout, text = re.match(
                r"(\w+) (-?\d+,-?\d+) (\d+x\d+) (\w+): (.*)$", line).groups()
            x, y = map(int, place.split(","))
            w, h = map(int, size.split("x"))
            found.append((handle, (x, y, w, h), text))
        return found

    def overflow(self, handle, bounds):
        """How many pixels of the control's text show beyond its bounds once it is made
        larger; None when it cannot be made larger. Counted are the pixels of the added
        room that the control has changed to another colour than its background: a
        transparent control leaves what lies beneath as it was, and an opaque one paints
        its background over it. The text caret is no part of it: the system draws it over
        the field that has the focus, blinking, and so over a control grown across that
        field in one picture and not in the other. On a cut text both pictures are kept."""
        display = self.prefix.env["DISPLAY"]
        before = grab(display)
        x, y, w, h = bounds
        background = commonest(before.crop((x, y, x + w, y + h)))
        added = self.run("grow", handle, str(GROWTH))
        if not added:
            return None
        room, size, after, caret, caret_size = added[0].split()
        try:
            room = rectangle(room, size)
            caret = rectangle(caret, caret_size)
            time.sleep(0.3)  # the dialog's process paints the control
            screen = grab(display)
            cut = sum(1 for at in points(room) if not inside(at, caret)
                      and differs(before.getpixel(at), screen.getpixel(at))
                      and differs(screen.getpixel(at), background))
            if cut:
                name = f"{handle}-{room[0]}-{room[1]}"
                artifacts.picture(name + "-before.png", before)
                artifacts.picture(name + "-grown.png", screen)
            return cut
        finally:
            self.run("size", handle, str(bounds[2]), str(bounds[3]), after)


def rectangle(place, size):
    """window_texts' x,y and wxh as a box (left, top, right, bottom)."""
    x, y = map(int, place.split(","))
    w, h = map(int, size.split("x"))
    return (x, y, x + w, y + h)


def points(box):
    """Every pixel's place in a box."""
    return ((x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2]))


def inside(point, box):
    """Whether a pixel lies in a box."""
    return box[0] <= point[0] < box[2] and box[1] <= point[1] < box[3]


def grab(display):
    """The whole screen, as a PIL image."""
    from PIL import ImageGrab

    return ImageGrab.grab(xdisplay=display).convert("RGB")


def commonest(picture):
    """The picture's commonest colour."""
    return max(picture.getcolors(picture.width * picture.height))[1]


def differs(colour, other):
    """Whether two colours are told apart, more than by a shade."""
    return max(abs(a - b) for a, b in zip(colour, other)) > 48


def settled_page(texts, shown, seconds=60):
    """The texts of the page that shows the text given, once two readings in a row agree;
    None when it does not come."""
    deadline = time.monotonic() + seconds
    last = None
    while time.monotonic() < deadline:
        page = texts.page()
        if any(shown in text for _, _, text in page) and page == last:
            return page
        last = page
        time.sleep(0.3)
    return None


def walk(texts, pages, dpi, shots, check, what):
    """Walks the pages with Return, checking that every text of each fits; False when a
    page does not come."""
    for number, (shown, name) in enumerate(pages, 1):
        page = settled_page(texts, shown)
        if not check(page is not None, f"{dpi} dpi: the {what}'s page {name!r} did not come"):
            return False
        if shots:
            grab(texts.prefix.env["DISPLAY"]).save(
                os.path.join(shots, f"{dpi}-{what}-{number}-{name}.png"))
        print(f"  {name}: {len(page)} texts", flush=True)
        for handle, bounds, text in page:
            cut = texts.overflow(handle, bounds)
            if cut is None:
                # Beside the other Windows tests a control could once not be grown (1 in
                # 27 runs; window_texts' status now says why): once more, with the control
                # that shows the text now, in case the page made it anew.
                again = [found for found in texts.page() if found[2] == text]
                if again:
                    handle, bounds, _ = again[0]
                    cut = texts.overflow(handle, bounds)
            check(cut == 0, f"{dpi} dpi, page {name!r}: the text {text!r} in {bounds} "
                  + ("cannot be measured" if cut is None else f"is cut ({cut} pixels beyond)"))
        if number < len(pages):
            subprocess.run(["xdotool", "key", "Return"], env=texts.prefix.env, timeout=30)
    return True


def at_scale(desktop, setup, wine_run, program, dpi, shots, check):
    """Installs and uninstalls at one scale in a fresh prefix, checking every page."""
    print(f"at {dpi} dpi ({dpi * 100 // 96} %)", flush=True)
    prefix = WinePrefix(desktop.path(f"wine-{dpi}"), desktop.env["DISPLAY"], wine_run)
    try:
        for key, name, kind, value in [
                (r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(dpi)),
                (r"HKCU\Software\Wine\Explorer", "Desktop", "REG_SZ", "Default"),
                (r"HKCU\Software\Wine\Explorer\Desktops", "Default", "REG_SZ",
                 f"{SCREEN[0]}x{SCREEN[1]}")]:
            added = prefix.wine("reg", "add", key, "/v", name, "/t", kind, "/d", value, "/f")
            if added.returncode != 0:
                raise RuntimeError(f"cannot set {key}\\{name} (status {added.returncode}): "
                                   + added.stdout + added.stderr)
        # Every process from here on starts with the scale set.
        prefix.close()
        subprocess.run(["wineserver", "-w"], env=prefix.env, timeout=60)
        shutil.copy(setup, prefix.host(r"C:\setup.exe"))
        shutil.copy(program, prefix.host(r"C:\window_texts.exe"))
        texts = Texts(prefix, r"C:\window_texts.exe")
        installer = prefix.start(r"C:\setup.exe")
        # The first program opens the virtual desktop; the others wait for it.
        subprocess.run(["xdotool", "search", "--sync", "--name", "Wine desktop"],
                       env=prefix.env, capture_output=True, timeout=60)
        if not walk(texts, INSTALLER_PAGES, dpi, shots, check, "installer"):
            return
        # Fertigstellen without starting the program: the page opens with the focus on
        # the check box, which Space clears.
        subprocess.run(["xdotool", "key", "space", "Return"], env=prefix.env, timeout=30)
        check(wait_for(lambda: installer.poll() is not None, 60),
              f"{dpi} dpi: the installer did not close")
        folder = prefix.expand(r"%ProgramFiles%\Schallwandel")
        prefix.start(folder + r"\Uninstall.exe")
        walk(texts, UNINSTALLER_PAGES, dpi, shots, check, "uninstaller")
    finally:
        prefix.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("setup")
    parser.add_argument("wine_run")
    parser.add_argument("window_texts")
    parser.add_argument("--dpi", type=int, action="append")
    parser.add_argument("--shots")
    arguments = parser.parse_args()
    for tool in ("wine", "wineserver", "xdotool"):
        if not shutil.which(tool):
            raise Unavailable(f"{tool} is not installed (./dev installs it)")
    if arguments.shots:
        os.makedirs(arguments.shots, exist_ok=True)
    check = Checks()
    with Desktop("xcb", screen_reader=False, width=SCREEN[0], height=SCREEN[1]) as desktop:
        for dpi in arguments.dpi or [120]:
            at_scale(desktop, arguments.setup, arguments.wine_run, arguments.window_texts, dpi,
                     arguments.shots, check)
    return check.failures


if __name__ == "__main__":
    sys.exit(run(main))
