#include "Unit1.h"

#include "Accessibility.h"
#include "Pacing.h"
#include "PictureExport.h"
#include "RestoredFrame.h"
#include "SceneDescription.h"
#include "SliderTexts.h"
#include "Surface.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QWindow>

#include <chrono>
#include <cmath>

namespace {
// The window's outer frame when it is not maximized, as stored with the form.
const QRect storedFrame(138, 337, 1119, 1117);
// The font family of the form and its controls.
constexpr QLatin1StringView formFontFamily("MS Sans Serif");
}  // namespace

TForm1* Form1 = nullptr;
WaveField Field;
std::unique_ptr<TCanvas> Surface;
bool Stopped = false;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // Where the form's font family is not installed, as on Linux, Liberation Sans takes its
    // place: it has the same metrics. Windows has the family itself.
    if (!QFontDatabase::families().contains(formFontFamily))
        QFont::insertSubstitution(formFontFamily, "Liberation Sans");
    setupUi(this);
    DescribeSliderValues(ScrollBar1, ScrollBar2);
    OfferPicture();
    Contents = new ContentsScrollArea(this);
    FullScreen = new FullScreenLayout(this, Contents->widget(), PaintBox1);
    move(storedFrame.topLeft());
    placementWatch_.setInterval(50);
    connect(&placementWatch_, &QTimer::timeout, this, &TForm1::PlaceRestored);
    refreshTimer_.setTimerType(Qt::PreciseTimer);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { refreshDue_ = true; });
    // Once Pause or Ende has stopped a run, its loops must not wait for events for long: with
    // the window hidden or closed no refresh would wake them, and Windows' event dispatcher
    // waits even after it has sent posted events (a click queued in a test, a nested loop's
    // end), and may then miss its own wake-up. A coarse timer of 20 ms or more is a timer
    // message of the system's own there, which always ends the wait.
    unwindWake_.setSingleShot(true);
    unwindWake_.setTimerType(Qt::CoarseTimer);
    unwindWake_.setInterval(20);
    connect(&unwindWake_, &QTimer::timeout, this, [] {});
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] {
                if (runDepth_ > 0 && Stopped && !unwindWake_.isActive()) unwindWake_.start();
            });
    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

void TForm1::FormCreate() {
    // Qt paints every widget through its backing store: the window is double-buffered already.
    Surface = CreateSurface();
    Surface->Draw(0, 0, Image1->Picture());
    surfaceImage_ = QImage(reinterpret_cast<const uchar*>(Surface->Bits()), Surface->Width(),
                           Surface->Height(), QImage::Format_RGB32);
    // The drawing area shows the Surface whenever the window paints, paused or not.
    PaintBox1->SetImage(surfaceImage_);
    Stopped = false;
    // The field starts at rest, as Start leaves it, so that Weiter before any Start runs
    // from the source's starting place rather than from the drawing area's corner.
    ResetWaves(Field);
    Field.BackgroundColor = clWhite;
    ShowSpeed();
}

void TForm1::ScrollBar1Change() { ShowSpeed(); }

void TForm1::ShowSpeed() {
    Edit1->setText(SpeedReadout(ScrollBar1->value(), QLocale().decimalPoint()));
    DescribeScene();
}

// What a screen reader says of the drawing area: the scene at the source speed, in German.
void TForm1::DescribeScene() {
    PaintBox1->setAccessibleDescription(
        QString::fromStdString(SceneDescription(ScrollBar1->value())));
}

// The picture for a worksheet: the drawing area's context menu copies or saves the Surface,
// and Ctrl+C copies it and Ctrl+S saves it whatever control has the focus. The read-out
// keeps Ctrl+C for its own text while some of it is selected, as a line edit does. During a
// run the menu and the dialogs hold the loop inside its event processing, so the run waits
// and goes on once they are closed.
void TForm1::OfferPicture() {
    auto* copy = new QAction(QStringLiteral("Bild kopieren"), PaintBox1);
    copy->setShortcuts(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, [this] { CopyPicture(surfaceImage_); });
    auto* save = new QAction(QStringLiteral("Bild speichern unter …"), PaintBox1);
    save->setShortcuts(QKeySequence::Save);
    save->setShortcutContext(Qt::WindowShortcut);
    connect(save, &QAction::triggered, this,
            [this] { SavePicture(this, surfaceImage_, Edit1->text()); });
    PaintBox1->addActions({copy, save});
    PaintBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    LeaveCopyKeyWithoutSelection(Edit1);
}

QString SpeedReadout(int position, const QString& decimalPoint) {
    return QString::fromStdString(SpeedReadoutText(position, decimalPoint.toStdString()));
}

// The animation runs inside the click handler that starts it and processes the window's
// events itself, so every other handler runs nested inside it. Between two refreshes of the
// screen it waits for events; at each refresh it runs the passes that have fallen due, one a
// millisecond, and computes a frame once enough passes have gone by (FramePacer). Events
// come first in a refresh, so a slider moved counts from the refresh's first pass on.
void TForm1::RunAnimation() {
    if (runDepth_ == MaxRunDepth) {
        // Each Start during a run nests one more loop; past the bound the stack would give
        // out. Starting the innermost loop's pacing over shows the same as a new loop would.
        restartPace_ = true;
        return;
    }
    ++runDepth_;
    FramePacer pacer;
    PassClock clock;
    clock.Start(Now());
    PaceRefreshes(isVisible() && !isMinimized());
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Once Pause or Ende has stopped the run, no pass follows: the picture stays as it
        // was last shown, in this loop and in those it unwinds to.
        if (refreshDue_ && !Stopped) RunDuePasses(pacer, clock);
    } while (!Stopped);
    --runDepth_;
    PaceRefreshes(isVisible() && !isMinimized());
    if (runDepth_ == 0 && closeRequested_) close();
    // A window closed during the run has told the application's event loop to quit, which
    // interrupts the event processing once. An event processing begun after that, as a click
    // handler's that this loop ran in may start, takes the interrupt, and Windows' dispatcher
    // would then wait for a message in the processing this loop was called from, never
    // returning to the event loop that is to quit. Interrupting it again lets it return.
    if (runDepth_ == 0 && closed_) QAbstractEventDispatcher::instance()->interrupt();
}

// One refresh of the running loop: the passes due since the last one, and the Surface shown
// if they computed a frame (or Start cleared it).
void TForm1::RunDuePasses(FramePacer& pacer, PassClock& clock) {
    refreshDue_ = false;
    if (restartPace_) {
        restartPace_ = false;
        pacer = FramePacer();  // this refresh's passes are the first of a new loop
    }
    const int passes = clock.DuePasses(Now());
    // A window that the platform does not show does no work; Wayland tells no minimizing,
    // so the window is only found unexposed there.
    if (windowHandle() && !windowHandle()->isExposed()) return;
    if (RunPasses(passes, pacer, Field, ScrollBar2->value(), ScrollBar1->value(), *Surface) > 0)
        surfaceChanged_ = true;
    if (surfaceChanged_) PaintBox1->CopyImage(surfaceImage_);
    surfaceChanged_ = false;
    if (PassObserver) PassObserver();
}

// The loop's refreshes come from a precise timer at the screen's refresh interval, the same
// on every platform, rather than from QWindow::requestUpdate: Qt 6.4 answers that on xcb and
// on Windows with a timer of at most 5 ms, in step with no display, and on Wayland with the
// compositor's frame callback, which follows a committed picture, so refreshes that compute
// no frame would not be paced by the screen. The pace itself is the clock's, so a late or
// early tick changes only how the passes are grouped. A hidden or minimized window gets no
// ticks, as a browser gives a hidden page no refreshes.
void TForm1::PaceRefreshes(bool shown) {
    if (runDepth_ == 0 || !shown) {
        refreshTimer_.stop();
        refreshDue_ = false;  // a tick that came just before the window went out of sight
        return;
    }
    if (refreshTimer_.isActive()) return;
    const qreal rate = screen()->refreshRate();
    refreshTimer_.start(RefreshIntervalMs ? *RefreshIntervalMs
                                          : int(std::lround(1000 / (rate > 0 ? rate : 60))));
}

double TForm1::Now() const {
    if (Clock) return Clock();
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Pause and Weiter share one place, and only one of them shows. A keyboard user who has
// just pressed the one keeps the focus on the other, so the same key toggles back.
void TForm1::ShowInstead(QPushButton* shown, QPushButton* hidden) {
    const bool hadFocus = hidden->hasFocus();
    shown->show();
    hidden->hide();
    if (hadFocus) shown->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button1Click() {  // Start
    if (closed_) return;
    ResetWaves(Field);
    ShowInstead(Button3, Button4);
    ClearSurface(*Surface);
    surfaceChanged_ = true;
    Stopped = false;
    RunAnimation();
}

void TForm1::Button3Click() {  // Pause
    Stopped = true;
    ShowInstead(Button4, Button3);
}

void TForm1::Button4Click() {  // Weiter
    if (closed_) return;
    ShowInstead(Button3, Button4);
    Stopped = false;
    RunAnimation();
}

void TForm1::Button2Click() {  // Ende
    Stopped = true;
    close();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (isVisible() && change->oldState() & Qt::WindowMaximized &&
        windowState() == Qt::WindowNoState) {
        placedWithin_.reset();
        placementChecks_ = 0;
        placementWatch_.start();
    } else {
        placementWatch_.stop();
    }
}

// The stored bounds are the outer frame's, and only the window manager knows the frame.
// It reports the restored state before it has given the window its restored frame, and
// it tells the new frame's margins without any event to the window: so for a moment
// after the restore the margins are looked at again, and the window placed again
// whenever they differ from those it was placed with.
void TForm1::PlaceRestored() {
    if (++placementChecks_ == placementCheckCount) placementWatch_.stop();
    const QMargins frame = windowHandle()->frameMargins();
    if (placedWithin_ == frame) return;
    placedWithin_ = frame;
    setGeometry(RestoredFrame(storedFrame, screen()->availableGeometry()).marginsRemoved(frame));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Only Pause and Ende stop a run: a close request from the window's frame keeps the
    // animation going and closes the window once the loop has been left.
    if (runDepth_ > 0 && !Stopped) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    // A click queued behind the closing, in the same batch of input, still reaches Start or
    // Weiter; a run begun then would keep the program going with no window to stop it.
    closed_ = true;
    QWidget::closeEvent(event);
}

void TForm1::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    PaceRefreshes(false);  // minimized, too: Qt sends a hide event then
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PaceRefreshes(true);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Return and Enter press the focused button, as Space does. The buttons are no default
    // buttons, which take those keys themselves: a style may animate a default button
    // (Windows' pulses it), and the window would never be idle.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
