#include "ContentsScrollArea.h"

#include <QFocusEvent>
#include <QVBoxLayout>

ContentsScrollArea::ContentsScrollArea(QWidget* form) : QScrollArea(form) {
    QList<QWidget*> controls;
    QRect layout;
    for (QObject* child : form->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != this) {
            controls << widget;
            layout |= widget->geometry();
        }
    // Moved within one window, the controls keep their places in its focus chain; moved in
    // their stacking order, each lies above the same ones as before. They are moved before
    // anything polishes the contents, so that polishing the form still reaches them.
    auto* contents = new QWidget(form);
    contents->setObjectName("Contents");
    for (QWidget* control : controls) {
        control->setParent(contents);
        control->installEventFilter(this);
    }
    // The layout ends as far from the right and the bottom as it begins from the left and
    // the top; beyond that a larger window shows background.
    contents->setMinimumSize(layout.right() + 1 + layout.left(),
                             layout.bottom() + 1 + layout.top());
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // only the controls take part in the Tab order
    setWidgetResizable(true);     // the contents fill a window larger than the layout
    setWidget(contents);
    // The form paints the background beneath, as it did before it held the scroll area.
    contents->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* fill = new QVBoxLayout(form);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSizeConstraint(QLayout::SetNoConstraint);  // the window's own size bounds stay
    fill->addWidget(this);
}

bool ContentsScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // A click gives the focus to a control in view already; scrolling then would move the
    // control away from under the pointer before the button is released.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        ensureWidgetVisible(static_cast<QWidget*>(watched));
    return QScrollArea::eventFilter(watched, event);
}

// At a fractional scale the drawing area's edge can fall inside a screen pixel that neither
// it nor what lies beneath it paints while the animation copies its picture there; painted
// at once, before the next copy, the moved contents leave no pixels of their old place.
void ContentsScrollArea::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    viewport()->repaint();
}
