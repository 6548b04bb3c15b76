#pragma once

#include <QScrollArea>

// Holds a form's controls at their stored places and lets them scroll where the window is
// smaller than their layout, as on a small or scaled screen; where the layout fits, it
// shows no scroll bars and draws nothing of its own. A control that gets the keyboard
// focus is scrolled into view, so that a keyboard user reaches every control too.
class ContentsScrollArea : public QScrollArea {
    Q_OBJECT

public:
    // Takes every child widget of form over, in its stacking order and with its tab order,
    // and fills form with the scroll area.
    explicit ContentsScrollArea(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};
