#pragma once

#include "Canvas.h"
#include "ContentsScrollArea.h"
#include "FullScreenLayout.h"
#include "PassLoop.h"
#include "WaveField.h"
#include "ui_Unit1.h"

#include <QImage>
#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// The program's one window: the drawing area with its frame, and the control strip with
// Start, Pause/Weiter and Ende, the source-speed slider with its read-out in units of c,
// and the simulation-speed slider.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // How deep Start may nest animation loops, each one a few kilobytes of stack.
    static constexpr int MaxRunDepth = 64;
    // How many animation loops are running, one inside the other.
    int RunDepth() const { return runDepth_; }
    // Called at the end of every refresh of the animation loop, after its passes; for tests
    // that watch the loop.
    std::function<void()> PassObserver;
    // The animation loop's clock in milliseconds, read once a refresh; the steady clock
    // unless a test sets one (PassCountingClock).
    std::function<double()> Clock;
    // Milliseconds from one refresh of a running loop to the next; unset, the screen's
    // refresh interval.
    std::optional<int> RefreshIntervalMs;
    // Holds the stored layout and scrolls it where the window is smaller.
    ContentsScrollArea* Contents = nullptr;
    // Scales the layout to the screen in full screen, and switches full screen on and off.
    FullScreenLayout* FullScreen = nullptr;

public slots:
    void Button1Click();      // Start
    void Button2Click();      // Ende
    void Button3Click();      // Pause
    void Button4Click();      // Weiter
    void ScrollBar1Change();  // the source speed has moved

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void ShowSpeed();
    void DescribeScene();
    void OfferPicture();
    void RunAnimation();
    void RunDuePasses(FramePacer& pacer, PassClock& clock);
    void PaceRefreshes(bool shown);
    double Now() const;
    void ShowInstead(QPushButton* shown, QPushButton* hidden);
    void PlaceRestored();

    QImage surfaceImage_;         // the Surface's own pixels, as the screen takes them
    bool surfaceChanged_ = true;  // the Surface has changed since the drawing area showed it
    int runDepth_ = 0;
    QTimer refreshTimer_;          // ticks at the screen's refresh rate while a loop runs
    bool refreshDue_ = false;      // the timer has ticked since the loop last ran its passes
    QTimer unwindWake_;            // wakes the loops of a stopped run that wait for events
    bool restartPace_ = false;     // a Start at the nesting bound asks the innermost loop
    bool closeRequested_ = false;  // the window's frame asked to close during a run
    bool closed_ = false;          // the window has closed: nothing may start a run any more
    // Placing the window after it has been restored from maximized: two seconds of checks.
    static constexpr int placementCheckCount = 40;
    QTimer placementWatch_;
    int placementChecks_ = 0;
    std::optional<QMargins> placedWithin_;  // the frame's margins it was last placed with
};

// A clock for the animation loop that moves one pass each time the loop reads it: with
// RefreshIntervalMs 0, the loop then runs one pass a refresh as fast as the machine goes, for
// the tests and tools that count passes.
struct PassCountingClock {
    double ms = 0;
    double operator()() { return ms += 1000 / PassesPerSecond; }
};

// The window and the animation's state, kept for the whole run of the program.
extern TForm1* Form1;
extern WaveField Field;
extern std::unique_ptr<TCanvas> Surface;
extern bool Stopped;

// The read-out of a source-speed position: position / 32 in units of c, with exactly three
// decimals, halves rounded up, written with the given decimal point.
QString SpeedReadout(int position, const QString& decimalPoint);
