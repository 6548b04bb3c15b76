#pragma once

#include <QColor>
#include <QWidget>

// A rectangle shape: an outline of penWidth pixels drawn inside its own bounds in the pen
// colour, over an inside filled with the brush colour when filled is set.
class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool filled READ filled WRITE setFilled)
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)

public:
    explicit TShape(QWidget* parent = nullptr);

    bool filled() const { return filled_; }
    void setFilled(bool filled);
    QColor brushColor() const { return brushColor_; }
    void setBrushColor(const QColor& color);
    QColor penColor() const { return penColor_; }
    void setPenColor(const QColor& color);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool filled_ = false;
    QColor brushColor_ = Qt::white;
    QColor penColor_ = Qt::black;
    int penWidth_ = 1;
};
