#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QShortcut;
class QWidget;
class TPaintBox;

// The form in full screen: every control at its stored place and font times one factor,
// the largest at which the whole form fits the window, and the whole centred; outside
// full screen the stored layout, one to one. F11 and a double-click on the drawing area
// switch full screen on and off, Esc leaves it.
class FullScreenLayout : public QObject {
    Q_OBJECT

public:
    // Takes the controls of contents with their stored places; form is the window, whose
    // size the scaled layout fills, and drawingArea shows the Surface at the same factor.
    FullScreenLayout(QWidget* form, QWidget* contents, TPaintBox* drawingArea);

    // The factor at which a layout of size form fits whole into window, keeping its
    // proportions: the smaller of the two ratios of width and height.
    static qreal Factor(QSize form, QSize window);
    // The factor the controls are shown at now: 1 outside full screen.
    qreal Scale() const { return scale_; }
    // Switches the window into full screen and back.
    void Toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct StoredControl {
        QWidget* control;
        QRect geometry;
        QFont font;
        int penWidth;  // a shape's outline, 0 for the other controls
    };
    void Fit();
    void Apply(qreal scale, QPoint offset);

    QWidget* form_;
    QWidget* contents_;
    TPaintBox* drawingArea_;
    QSize storedSize_;  // the layout with its margins, as ContentsScrollArea keeps it
    std::vector<StoredControl> stored_;
    QShortcut* leave_;
    qreal scale_ = 1;
    QSize fittedTo_;  // the window size the layout was last fitted to; empty when at 1:1
};
