#include "TPaintBox.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The pixels that drawImage paints when it draws a row of `count` pixels with the given
// scale and an offset within one device pixel, and for each the index of the pixel it
// shows: drawn once through QPainter, so that the mapping is Qt's own.
std::vector<int> ScaledIndices(int count, qreal scale, qreal offset, bool alongRows, int* first) {
    QImage probe(alongRows ? 1 : count, alongRows ? count : 1, QImage::Format_RGB32);
    for (int index = 0; index < count; ++index)
        probe.setPixel(alongRows ? 0 : index, alongRows ? index : 0, 0xFF000000u | index);
    const int reach = int(std::ceil(count * scale)) + 2;
    QImage painted(alongRows ? 1 : reach, alongRows ? reach : 1, QImage::Format_RGB32);
    constexpr QRgb unpainted = 0xFFFFFFFFu;
    painted.fill(unpainted);
    {
        QPainter painter(&painted);
        painter.setTransform(alongRows ? QTransform(1, 0, 0, scale, 0, offset)
                                       : QTransform(scale, 0, 0, 1, offset, 0));
        painter.drawImage(0, 0, probe);
    }
    std::vector<int> indices;
    *first = -1;
    for (int at = 0; at < reach; ++at) {
        const QRgb pixel = painted.pixel(alongRows ? 0 : at, alongRows ? at : 0);
        if (pixel == unpainted) continue;
        if (*first < 0) *first = at;
        indices.push_back(int(pixel & 0xFFFFFF));
    }
    return indices;
}

}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::SetImage(const QImage& image) {
    image_ = &image;
    changed_ = true;
    update();
}

void TPaintBox::SetScale(qreal scale) {
    scale_ = scale;
    update();
}

void TPaintBox::CopyImage(const QImage& image, bool imageChanged) {
    changed_ = changed_ || imageChanged || &image != image_;
    image_ = &image;
    copying_ = true;
    // Opaque only for the copy, so that Qt does not repaint the widgets beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    repaint();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    copying_ = false;
}

// Where the screen scales, or the box shows the image larger (SetScale), drawImage scales
// the image pixel by pixel on every pass. The same pixels come from a copy scaled once per
// change of the image and then put on the device one to one, a copy row by row. Only
// CopyImage is told whether the image has changed: any other paint (the window uncovered,
// resized or scrolled) scales it afresh.
void TPaintBox::paintEvent(QPaintEvent*) {
    if (!image_) return;
    if (!copying_) changed_ = true;
    QPainter painter(this);
    const QTransform screen = painter.deviceTransform();  // the screen's own scaling
    const QTransform device = QTransform::fromScale(scale_, scale_) * screen;
    // One to one already, turned, or made smaller: drawImage as it is.
    if (device.type() != QTransform::TxScale || device.m11() < 1 || device.m22() < 1) {
        painter.scale(scale_, scale_);
        painter.drawImage(0, 0, *image_);
        return;
    }
    if (device.m11() != mappedFor_.m11() || device.m22() != mappedFor_.m22() ||
        device.dx() - std::floor(device.dx()) != mappedFor_.dx() - std::floor(mappedFor_.dx()) ||
        device.dy() - std::floor(device.dy()) != mappedFor_.dy() - std::floor(mappedFor_.dy()) ||
        image_->size() != mappedSize_) {
        MapDevicePixels(device, image_->size());
        changed_ = true;
    }
    if (changed_) ScaleImage(*image_);
    changed_ = false;
    const QPoint at(int(std::floor(device.dx())) + scaledAt_.x(),
                    int(std::floor(device.dy())) + scaledAt_.y());
    painter.setTransform(QTransform::fromTranslate(at.x(), at.y()) * screen.inverted());
    painter.drawImage(0, 0, scaled_);
}

void TPaintBox::MapDevicePixels(const QTransform& device, QSize size) {
    int left = 0, top = 0;
    sourceColumns_ = ScaledIndices(size.width(), device.m11(),
                                   device.dx() - std::floor(device.dx()), false, &left);
    sourceRows_ = ScaledIndices(size.height(), device.m22(), device.dy() - std::floor(device.dy()),
                                true, &top);
    scaledAt_ = QPoint(left, top);
    mappedFor_ = device;
    mappedSize_ = size;
    scaled_ = QImage(int(sourceColumns_.size()), int(sourceRows_.size()), QImage::Format_RGB32);
}

void TPaintBox::ScaleImage(const QImage& image) {
    const int width = scaled_.width();
    for (int y = 0; y < scaled_.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(scaled_.scanLine(y));
        if (y > 0 && sourceRows_[y] == sourceRows_[y - 1]) {
            std::memcpy(out, scaled_.constScanLine(y - 1), std::size_t(width) * sizeof(QRgb));
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(sourceRows_[y]));
        for (int x = 0; x < width; ++x) out[x] = in[sourceColumns_[x]];
    }
}
