/*
 * Answers assistive technology about a line edit by asking the live widget, so no copy of its
 * text, cursor or selection is kept here. Reads of the text pass through readableText, which
 * blanks a box that hides its input, while edits take the widget's real text and write it back
 * whole. An end offset is the one after the last character. Requests by character, word or other
 * boundary go through Segment, which turns FindTextSegment's result into a string and two offsets.
 */
#include "LineEditAccessible.h"

#include "TextSegments.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

QString Segment(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                SegmentPlace place, int* startOffset, int* endOffset) {
    const TextSegment found = FindTextSegment(text, boundary, offset, place);
    *startOffset = found.start;
    *endOffset = found.end;
    // A negative start means that no segment was found: the caller gets an empty string, and the
    // offsets as found.
    return found.start < 0 ? QString() : text.mid(found.start, found.end - found.start);
}

}  // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* LineEditAccessible::edit() const { return static_cast<QLineEdit*>(widget()); }

// Any echo mode but Normal yields an empty string, so a password box also has a characterCount of
// 0.
QString LineEditAccessible::readableText() const {
    return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
}

QString LineEditAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value && !readableText().isEmpty()) return readableText();
    return QAccessibleWidget::text(type);
}

void LineEditAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    // The validator may rewrite the string it is given, so it gets a copy, and the box receives
    // that copy. Intermediate is refused like Invalid, and the old text stays.
    QString checked = text;
    int position = 0;
    if (edit()->validator() &&
        edit()->validator()->validate(checked, position) != QValidator::Acceptable)
        return;
    edit()->setText(checked);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    state.selected = edit()->hasSelectedText();
    state.hasPopup = edit()->contextMenuPolicy() != Qt::NoContextMenu &&
                     edit()->contextMenuPolicy() != Qt::PreventContextMenu;
    return state;
}

// Each cast must name its interface: the base classes lie at different addresses, and a void
// pointer can no longer be adjusted.
void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const { return edit()->hasSelectedText() ? 1 : 0; }

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // QLineEdit takes a length, not an end: offsets 2 and 5 in "0,500" become start 2 and length
    // 3.
    if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const { return edit()->cursorPosition(); }

void LineEditAccessible::setCursorPosition(int position) { edit()->setCursorPosition(position); }

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString text = readableText();
    // A negative or too large end stands for the end of the text, so 2 and -1 on "0,500" give
    // "500". It is settled first because the start is checked against it.
    if (endOffset < 0 || endOffset > text.size()) endOffset = int(text.size());
    if (startOffset < 0 || startOffset > endOffset) return QString();
    return text.mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return Segment(readableText(), boundaryType, offset, SegmentPlace::Before, startOffset,
                   endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return Segment(readableText(), boundaryType, offset, SegmentPlace::After, startOffset,
                   endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return Segment(readableText(), boundaryType, offset, SegmentPlace::At, startOffset, endOffset);
}

int LineEditAccessible::characterCount() const { return int(readableText().size()); }

// Where a character is drawn, in screen coordinates. Qt's edit box does not tell where its
// text starts, so this takes the box's text area from its style and assumes the text is
// not scrolled, as a box wide enough for it never is.
QRect LineEditAccessible::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (offset < 0 || character.isEmpty()) return {};
    QStyleOptionFrame option;
    option.initFrom(edit());
    option.lineWidth = edit()->hasFrame() ? 1 : 0;
    const QRect area = edit()
                           ->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, edit())
                           .marginsRemoved(edit()->textMargins());
    const QFontMetrics metrics(edit()->font());
    // With the area's left at 3 and 20 pixels of text before the character, the cell begins at 3 +
    // 2 + 20 = 25. A font 15 high in an area 21 high starts 3 below its top.
    const int x = area.left() + 2 + metrics.horizontalAdvance(readableText().left(offset));
    const QRect cell(x, area.top() + (area.height() - metrics.height()) / 2,
                     metrics.horizontalAdvance(character), metrics.height());
    return cell.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The start comes last, so the cursor rests there and the box keeps the start in view even
    // when the substring is too wide. Any selection is dropped.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

// The box has no attributes of its own; its whole text is one run, so that a screen reader
// that reads the text run by run reads all of it.
QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int length = characterCount();
    // An offset equal to the length, with the cursor behind the last character, still belongs to
    // the run, so offset 0 in an empty box gives 0 and 0.
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
    } else {
        *startOffset = 0;
        *endOffset = length;
    }
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    // This takes the real text, since readableText would make a password box look empty. Offsets 2
    // and 4 on "0,500" remove "50" and leave "0,0"; setText then puts the cursor at the end.
    edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    edit()->setText(edit()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // Removal and insertion share one setText, so no textChanged reports a half-done state. Equal
    // offsets only insert.
    edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
}
