/*
 * Holds one gray bitmap and paints it unscaled; both setters refill the pixels, so earlier
 * contents are lost.
 */
#include "TImage.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPictureSize(const QSize& size) {
    picture_ = GrayPicture(std::max(size.width(), 0), std::max(size.height(), 0), grayLevel_);
    update();
}

void TImage::setGrayLevel(int level) {
    grayLevel_ = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
    std::fill(picture_.levels.begin(), picture_.levels.end(), grayLevel_);
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    // The explicit stride is needed because rows are packed at width bytes, while QImage otherwise
    // expects each padded to four.
    const QImage image(picture_.levels.data(), picture_.width, picture_.height, picture_.width,
                       QImage::Format_Grayscale8);
    QPainter(this).drawImage(0, 0, image);
}
