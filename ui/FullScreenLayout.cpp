#include "FullScreenLayout.h"

#include "TPaintBox.h"
#include "TShape.h"

#include <QEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

FullScreenLayout::FullScreenLayout(QWidget* form, QWidget* contents, TPaintBox* drawingArea)
    : QObject(form),
      form_(form),
      contents_(contents),
      drawingArea_(drawingArea),
      storedSize_(contents->minimumSize()) {
    for (QObject* child : contents->children())
        if (auto* control = qobject_cast<QWidget*>(child)) {
            auto* shape = qobject_cast<TShape*>(control);
            stored_.push_back({control, control->geometry(), {}, shape ? shape->penWidth() : 0});
        }
    connect(new QShortcut(Qt::Key_F11, form), &QShortcut::activated, this,
            &FullScreenLayout::Toggle);
    leave_ = new QShortcut(Qt::Key_Escape, form);
    leave_->setEnabled(false);
    connect(leave_, &QShortcut::activated, this, &FullScreenLayout::Toggle);
    form->installEventFilter(this);
    drawingArea->installEventFilter(this);
}

qreal FullScreenLayout::Factor(QSize form, QSize window) {
    return std::min(qreal(window.width()) / form.width(), qreal(window.height()) / form.height());
}

void FullScreenLayout::Toggle() {
    form_->setWindowState(form_->windowState() ^ Qt::WindowFullScreen);
}

bool FullScreenLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        Fit();
    if (watched == drawingArea_ && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Toggle();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Fitted anew whenever the window's size changes in full screen, since the window manager
// may report the full-screen state before it gives the window the screen's size.
void FullScreenLayout::Fit() {
    const bool fullScreen = form_->isFullScreen();
    leave_->setEnabled(fullScreen);
    if (!fullScreen) {
        if (fittedTo_.isEmpty()) return;
        fittedTo_ = {};
        Apply(1, {});
        return;
    }
    const QSize window = form_->size();
    if (window == fittedTo_) return;
    if (fittedTo_.isEmpty())
        for (StoredControl& stored : stored_) {
            stored.control->ensurePolished();
            stored.font = stored.control->font();
        }
    fittedTo_ = window;
    const qreal scale = Factor(storedSize_, window);
    const QSize scaled(qRound(storedSize_.width() * scale), qRound(storedSize_.height() * scale));
    Apply(scale,
          QPoint((window.width() - scaled.width()) / 2, (window.height() - scaled.height()) / 2));
}

namespace {

// A rectangle of the form times scale, its edges rounded to whole pixels: controls that
// touch or share an edge in the stored form still do, and none reaches over the other.
QRect Scaled(const QRect& rect, qreal scale) {
    const QPoint topLeft(qRound(rect.left() * scale), qRound(rect.top() * scale));
    const QPoint bottomRight(qRound((rect.right() + 1) * scale),
                             qRound((rect.bottom() + 1) * scale));
    return {topLeft, bottomRight - QPoint(1, 1)};
}

}  // namespace

// Each control's place, size and font, and a shape's outline, are the stored ones times
// scale, moved by offset; at scale 1 they are the stored ones themselves. The form's style
// sheet sets the fonts, and a widget's own sheet goes before its parents', so each control
// gets its font size in a sheet of its own, and back at 1:1 none.
void FullScreenLayout::Apply(qreal scale, QPoint offset) {
    scale_ = scale;
    const bool stored = scale == 1 && offset.isNull();
    contents_->setMinimumSize(
        stored ? storedSize_
               : QSize(qRound(storedSize_.width() * scale), qRound(storedSize_.height() * scale)));
    for (const StoredControl& control : stored_) {
        control.control->setGeometry(Scaled(control.geometry, scale).translated(offset));
        if (auto* shape = qobject_cast<TShape*>(control.control))
            shape->setPenWidth(std::max(1, qRound(control.penWidth * scale)));
        if (stored)
            control.control->setStyleSheet({});
        else if (control.font.pixelSize() > 0)
            control.control->setStyleSheet(
                QStringLiteral("font-size: %1px")
                    .arg(std::max(1, qRound(control.font.pixelSize() * scale))));
        else
            control.control->setStyleSheet(
                QStringLiteral("font-size: %1pt").arg(control.font.pointSizeF() * scale));
    }
    // The drawing area scales the Surface as it does on a scaling screen, each pixel to a
    // block of whole screen pixels. Smooth (bilinear) scaling was tried against it at 1.67
    // and 3.35: it keeps only 1 to 2 (at 3.35, 3 to 4) pixels of a 2-pixel front at the
    // front's gray and ramps the rest into the white, which washes out the faint old fronts
    // first; blocks keep every front at its full gray, 3 or 4 (6 or 7) pixels wide, and
    // from the back of a room that pixel of difference does not show.
    drawingArea_->SetScale(scale);
}
