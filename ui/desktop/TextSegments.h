#pragma once

#include <QAccessible>
#include <QString>

// Where a piece of text lies in the whole: its first offset and the offset after its end, in
// UTF-16 code units as Qt counts a QString.
struct TextSegment {
    int start = -1;
    int end = -1;
};

// Which segment a screen reader asks for, relative to the one holding its offset.
enum class SegmentPlace { Before, At, After };

// The segment of text, by the given boundary, at, before or after offset, as assistive
// technology defines it: a word or sentence runs from its start to the next one's start, a
// line up to and with its line break, a character is one grapheme. At the end of the text
// (offset == length) the last segment holds the offset, except for characters, where there
// is none there. Where there is no such segment the result is empty at the near end of the
// text; outside 0..length it is {-1, -1}. Every call takes time in proportion to the text.
TextSegment FindTextSegment(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                            SegmentPlace place);
