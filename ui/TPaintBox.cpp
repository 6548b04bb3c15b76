#include "TPaintBox.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::CopyImage(const QImage& image) {
    copying_ = &image;
    // Opaque only for the copy, so that Qt does not repaint the widgets beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    repaint();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    copying_ = nullptr;
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (copying_) QPainter(this).drawImage(0, 0, *copying_);
}
