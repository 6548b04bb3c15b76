#pragma once

#include "GrayPicture.h"

#include <QSize>
#include <QWidget>

// A picture: shows an 8-bit gray bitmap at its top-left corner. The form gives the
// bitmap's size and the gray level that every pixel starts with.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QSize pictureSize READ pictureSize WRITE setPictureSize)
    Q_PROPERTY(int grayLevel READ grayLevel WRITE setGrayLevel)

public:
    explicit TImage(QWidget* parent = nullptr);

    const GrayPicture& Picture() const { return picture_; }

    QSize pictureSize() const { return {picture_.width, picture_.height}; }
    void setPictureSize(const QSize& size);
    int grayLevel() const { return grayLevel_; }
    void setGrayLevel(int level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GrayPicture picture_;
    std::uint8_t grayLevel_ = 0;
};
