#pragma once

#include <QImage>
#include <QTransform>
#include <QWidget>

#include <vector>

// A drawing area that shows an image: on every paint of the window (uncovered, restored,
// resized, scrolled) and, at once, whenever CopyImage puts the image on the screen.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The image that every paint shows from now on, kept by reference: it must outlive the
    // box. Before there is one, what lies beneath the box shows through.
    void SetImage(const QImage& image);

    // Draws image at (0, 0), each pixel on as many screen pixels as the scale (SetScale)
    // says, and shows it before returning; from then on it is the image that every paint
    // shows, as if given to SetImage. imageChanged false says that its pixels are those of
    // the last copy, so that a copy scaled for the screen can be shown again as it is.
    void CopyImage(const QImage& image, bool imageChanged = true);

    // Shows the image at scale times its size from now on, on top of the screen's own
    // scaling: 1 one to one, larger in full screen.
    void SetScale(qreal scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MapDevicePixels(const QTransform& device, QSize size);
    void ScaleImage(const QImage& image);

    const QImage* image_ = nullptr;
    qreal scale_ = 1;
    bool copying_ = false;  // the paint is CopyImage's
    bool changed_ = true;   // the scaled copy may no longer hold the image's pixels
    // On a screen that scales, the image as Qt's drawImage would scale it, kept between
    // passes: for each device pixel of the scaled copy, the image's column and row it shows.
    QTransform mappedFor_;
    QSize mappedSize_;
    QPoint scaledAt_;  // the device pixel of the copy's top-left corner
    std::vector<int> sourceColumns_, sourceRows_;
    QImage scaled_;
};
