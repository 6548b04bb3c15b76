/*
 * Paints a rectangle as an optional fill with its outline on top, inside the widget's bounds; each
 * setter schedules a repaint.
 */
#include "TShape.h"

#include <QPainter>

#include <algorithm>

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::setFilled(bool filled) {
    filled_ = filled;
    update();
}

void TShape::setBrushColor(const QColor& color) {
    brushColor_ = color;
    update();
}

void TShape::setPenColor(const QColor& color) {
    penColor_ = color;
    update();
}

void TShape::setPenWidth(int width) {
    penWidth_ = width;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bounds = rect();
    if (filled_) painter.fillRect(bounds, brushColor_);
    // Four bands instead of a stroked rectangle: a wide stroke would straddle the bounds.
    const int w = std::min({penWidth_, width(), height()});
    // A zero pen width means no outline; a negative one passes through min and ends here too.
    if (w <= 0) return;
    painter.fillRect(QRect(0, 0, width(), w), penColor_);
    // With height 10 and w 3 this band covers rows 7 to 9.
    painter.fillRect(QRect(0, height() - w, width(), w), penColor_);
    painter.fillRect(QRect(0, 0, w, height()), penColor_);
    painter.fillRect(QRect(width() - w, 0, w, height()), penColor_);
}
