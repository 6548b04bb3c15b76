"""Every question a screen reader may ask about the program's texts, over the accessibility
bus. For each text the program shows (the source-speed read-out, emptied, and with a typed
text of several words, sentences and lines): every boundary type at every offset from 0 to
the length and one past it, through getTextAtOffset, getTextBeforeOffset and
getTextAfterOffset. Each answer must come within a second (a slower one counts as a hang,
and the program, stuck, is not asked again) and be what AT-SPI defines: the segment that
holds the offset, the one before or the one after it, empty at the ends. And where each
character of the read-out lies on the screen.
    atspi_text_test.py PROGRAM
Exits with 77 (skipped) where Xvfb or the bus cannot be set up, except in CI."""

import sys
import time

from desktop import Checks, Desktop, run
from screen_reader import READOUT, end_with_ende, open_program

import pyatspi

ANSWER_MS = 1000  # the hang guard: a call without an answer by then has failed

BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}

# The texts asked about: shown by the program, or typed into the read-out (which changes
# nothing else). What, the text, and where its words, sentences and lines begin besides at
# 0, worked out by hand.
TEXTS = [
    ("read-out at start", None, {"word": [], "sentence": [], "line": []}),
    ("emptied read-out", "", {"word": [], "sentence": [], "line": []}),
    ("typed text", "Weiter 1,500 c. Ende\nZwei",
     {"word": [7, 13, 16, 21], "sentence": [16, 21], "line": [21]}),
]

PLACES = ("at", "before", "after")


def segment_starts(text, boundary, starts):
    """Where the segments of one boundary type begin, with the text's start and end. Qt's
    bridge asks the program alike for the start and the end kinds of a boundary, so a
    segment runs from one start to the next for both: a word with the gap after it."""
    if boundary == "char":
        inner = list(range(1, len(text)))
    else:
        inner = starts[boundary.split()[0]]
    return sorted({0, len(text), *inner})


def expected(text, boundary, starts, offset, place):
    """What AT-SPI defines for one question, as (text, start, end)."""
    length = len(text)
    if not 0 <= offset <= length:
        return ("", -1, -1)
    bounds = segment_starts(text, boundary, starts)
    segments = list(zip(bounds, bounds[1:]))  # none in an empty text
    if not segments:
        return ("", 0, 0)
    if boundary == "char" and offset == length:
        # No character lies at the end; the one before it is the last.
        found = {"at": (length, length), "before": segments[-1], "after": (length, length)}
    else:
        # The segment holding the offset; at the end of the text, the last one.
        index = max(i for i, (start, _) in enumerate(segments) if start <= offset)
        found = {"at": segments[index],
                 "before": segments[index - 1] if index > 0 else (0, 0),
                 "after": segments[index + 1] if index + 1 < len(segments) else (length, length)}
    start, end = found[place]
    return (text[start:end], start, end)


def ask(text_interface, place, offset, boundary):
    """One question to the program; (text, start, end), or None if it gave no answer."""
    call = {"at": text_interface.getTextAtOffset, "before": text_interface.getTextBeforeOffset,
            "after": text_interface.getTextAfterOffset}[place]
    try:
        return tuple(call(offset, BOUNDARIES[boundary]))
    except Exception as error:  # pyatspi raises GLib's error on a timeout
        print(f"no answer: {error}", flush=True)
        return None


def check_text(name, accessible, starts, check):
    """Asks every question about one text; returns False once the program has hung."""
    text_interface = accessible.queryText()
    text = text_interface.getText(0, -1)
    questions = answered = 0
    slowest = 0.0
    for boundary in BOUNDARIES:
        for offset in range(len(text) + 2):
            for place in PLACES:
                question = f"{name} {text!r}: {place} offset {offset}, {boundary}"
                questions += 1
                began = time.monotonic()
                answer = ask(text_interface, place, offset, boundary)
                slowest = max(slowest, time.monotonic() - began)
                if not check(answer is not None, f"{question}: no answer within {ANSWER_MS} ms"):
                    print(f"{name}: {answered} of {questions} questions answered before the hang")
                    return False
                answered += 1
                want = expected(text, boundary, starts, offset, place)
                check(answer == want, f"{question}: {answer}, not {want}")
    print(f"{name} {text!r}: {answered} questions answered, the slowest in "
          f"{slowest * 1000:.1f} ms", flush=True)
    return True


def check_character_boxes(accessible, check):
    """Each character's box on the screen lies inside the text's own, left to right, and
    the point at its left edge finds the character again; past the end there is none."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    text_interface = accessible.queryText()
    length = text_interface.characterCount
    right = box.x
    for offset in range(length + 1):
        x, y, width, height = text_interface.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        if offset == length:
            check(width == height == 0, f"a character box past the end: {(x, y, width, height)}")
            break
        inside = (box.x <= x and x + width <= box.x + box.width and box.y <= y and
                  y + height <= box.y + box.height and width > 0 and height > 0)
        check(inside and x >= right, f"character {offset}'s box {(x, y, width, height)} "
                                     f"is not inside {tuple(box)} after x = {right}")
        right = x + width
        found = text_interface.getOffsetAtPoint(x + 1, y + height // 2, pyatspi.DESKTOP_COORDS)
        check(found == offset, f"the point in character {offset}'s box finds {found}")


def main():
    check = Checks()
    with Desktop("xcb") as desktop:
        opened = open_program(desktop, sys.argv[1], check)
        if opened is None:
            return check.failures
        child, program = opened
        pyatspi.setTimeout(ANSWER_MS, 30000)
        texts = [accessible for accessible in
                 pyatspi.findAllDescendants(program.window, lambda a: "Text" in a.get_interfaces())]
        check([t.name for t in texts] == [READOUT],
              f"texts on the bus: {[t.name for t in texts]}, not only the read-out")
        readout = program.control(pyatspi.ROLE_TEXT, READOUT)
        check_character_boxes(readout, check)
        for name, typed, starts in TEXTS:
            if typed is not None:
                readout.queryEditableText().setTextContents(typed)
            if not check_text(name, readout, starts, check):
                return check.failures  # the program hangs; closing the desktop ends it
        end_with_ende(desktop, child, program, check)
    return check.failures


if __name__ == "__main__":
    sys.exit(run(main))
