#pragma once

#include <QImage>
#include <QTransform>
#include <QWidget>

#include <vector>

// A drawing area that paints nothing of its own: what lies beneath it shows through,
// except while CopyImage puts an image on the screen.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Draws image at (0, 0), one pixel to one screen pixel, and shows it before returning.
    // imageChanged false says that its pixels are those of the last copy, so that a copy
    // scaled for the screen can be shown again as it is.
    void CopyImage(const QImage& image, bool imageChanged = true);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MapDevicePixels(const QTransform& device, QSize size);
    void ScaleImage(const QImage& image);

    const QImage* copying_ = nullptr;
    bool changed_ = true;
    // On a screen that scales, the image as Qt's drawImage would scale it, kept between
    // passes: for each device pixel of the scaled copy, the image's column and row it shows.
    QTransform mappedFor_;
    QSize mappedSize_;
    QPoint scaledAt_;  // the device pixel of the copy's top-left corner
    std::vector<int> sourceColumns_, sourceRows_;
    QImage scaled_;
};
