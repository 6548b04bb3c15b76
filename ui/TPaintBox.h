#pragma once

#include <QImage>
#include <QWidget>

// A drawing area that paints nothing of its own: what lies beneath it shows through,
// except while CopyImage puts an image on the screen.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Draws image at (0, 0), one pixel to one screen pixel, and shows it before returning.
    void CopyImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* copying_ = nullptr;
};
