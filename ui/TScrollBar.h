#pragma once

#include <QScrollBar>

// A horizontal scroll bar that takes the keys and the wheel as on Windows: Right, Down and
// Page Down move it right, Left, Up and Page Up left, Home and End to its ends, and the
// wheel turned towards the user moves it right. It marks the keyboard focus with a dotted
// frame inside its thumb, which Qt's styles draw on buttons and edit boxes but not here.
class TScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit TScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
