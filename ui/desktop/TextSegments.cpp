#include "TextSegments.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace {

// The offsets at which segments begin, from 0 to the text's length inclusive, ascending.
QList<int> SegmentStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
    QList<int> starts{0};
    auto add = [&](int position) {
        if (position > starts.last()) starts.append(position);
    };
    switch (boundary) {
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        for (int position = 0; position < text.size(); ++position)
            if (text[position] == u'\n') add(position + 1);
        break;
    case QAccessible::NoBoundary: break;
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const auto type = boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                          : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                  : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(type, text);
        // A word begins where an item starts; the gap after a word belongs to it. Every
        // boundary of the other kinds begins a segment. Each step moves on, so this ends.
        for (qsizetype position = finder.toNextBoundary(); position > 0;
             position = finder.toNextBoundary()) {
            if (type != QTextBoundaryFinder::Word ||
                finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                add(int(position));
        }
        break;
    }
    }
    add(int(text.size()));
    return starts;
}

}  // namespace

TextSegment FindTextSegment(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                            SegmentPlace place) {
    const int length = int(text.size());
    if (offset < 0 || offset > length) return {};
    const QList<int> starts = SegmentStarts(text, boundary);
    // Segment i runs from starts[i] to starts[i + 1]; there are starts.size() - 1 of them
    // (none in an empty text). At the end of the text a character segment is empty.
    const int count = int(starts.size()) - 1;
    int at = 0;
    while (at + 1 < count && starts[at + 1] <= offset) ++at;
    if (count == 0) return {0, 0};
    const bool pastLastCharacter = boundary == QAccessible::CharBoundary && offset == length;
    switch (place) {
    case SegmentPlace::At:
        if (pastLastCharacter) return {length, length};
        return {starts[at], starts[at + 1]};
    case SegmentPlace::Before:
        if (pastLastCharacter) return {starts[count - 1], length};
        if (at == 0) return {0, 0};
        return {starts[at - 1], starts[at]};
    case SegmentPlace::After:
        if (pastLastCharacter || at + 1 == count) return {length, length};
        return {starts[at + 1], starts[at + 2]};
    }
    return {};
}
