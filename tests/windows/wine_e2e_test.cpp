// The real Schallwandel.exe from the portable folder, on Qt's windows platform under Wine,
// on a Wine virtual desktop in its own Xvfb, driven by xdotool the way a person would: it
// opens maximized with the form's layout in place, the read-out follows the source-speed
// slider, Start, Pause and Weiter, a second Start, the fronts at 0.5 c 16 pixels apart
// ahead of the source and 48 behind; the close box is refused during a run and closes the
// window after Pause; Ende ends the program with status 0; nothing of Wine is left. Paused,
// the drawing area keeps its picture through minimize and restore, Notepad opened over it
// and ended, and, on a 1366 x 768 desktop at 125 %, the wheel scrolling the view. In full
// screen on a 1920 x 1080 and a 1280 x 720 desktop, F11 shows the whole form scaled to the
// desktop, and Start, Pause, Weiter, both sliders and Ende work at their scaled places.
//   wine_e2e_test WINE_RUN PROGRAM.exe
// WINE_RUN is the build's wine-run.sh; the program finds its DLLs in its own folder.
// Exits with 77 (skipped) when Xvfb, xdotool or Wine are missing outside CI.
#include "../Artifacts.h"
#include "../LayoutProbes.h"
#include "../ScreenRow.h"
#include "../XServer.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr int skipped = 77;
constexpr QSize desktop(1280, 1024);
// A small screen for the view that scrolls at 125 %; the X server holds either desktop.
constexpr QSize smallDesktop(1366, 768);
// The projectors' screens for full screen.
constexpr QSize projectors[] = {{1920, 1080}, {1280, 720}};

// Controls of the form, in its client area.
constexpr QPoint start(32 + 40, 552 + 24);
constexpr QPoint pauseOrWeiter(120 + 40, 552 + 24);
constexpr QPoint ende(208 + 40, 552 + 24);
constexpr QPoint speedThumb(336 + 24, 580 + 8);  // the source-speed slider's thumb at 0
constexpr QRect readout(608, 548, 41, 20);
// The caption of Pause and Weiter, inside the focus frame the pressed one leaves.
constexpr QRect pauseCaption(120 + 8, 552 + 14, 64, 20);

// The case under way: every failure line names it, and the pictures it keeps carry its name.
QString currentCase;
int failures = 0, caseFailures = 0;
void BeginCase(const QString& name) {
    currentCase = name;
    caseFailures = 0;
    std::printf("case: %s\n", qPrintable(name));
    std::fflush(stdout);
}
bool Check(bool passed, const QString& what) {
    if (!passed) {
        std::fprintf(stderr, "FAIL: %s: %s\n", qPrintable(currentCase), qPrintable(what));
        ++failures;
        ++caseFailures;
    }
    return passed;
}
// A file name made of words: lower case, with a dash for each run of other characters.
QString FileName(const QString& words) {
    return words.toLower()
        .replace(QRegularExpression("[^a-z0-9]+"), "-")
        .remove(QRegularExpression("^-|-$"));
}
// The file name of a picture of the case under way.
QString CasePicture(const QString& what) {
    return FileName(currentCase) + "-" + FileName(what) + ".png";
}

// Where the window's client area may start on the screenshot: near the desktop's top left
// corner, the window's frame and title bar first.
constexpr QRect clientOrigins(0, 0, 40, 60);

// The leftmost and rightmost column in which two pictures of the same size differ; nothing
// when they are the same.
std::optional<std::pair<int, int>> DifferingColumns(const QImage& a, const QImage& b) {
    std::optional<std::pair<int, int>> columns;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns = {columns ? columns->first : x, x};
                break;
            }
    return columns;
}

// Whether a process on the machine still runs with the given Wine prefix.
bool PrefixInUse(const QString& prefix) {
    const QByteArray wanted = "WINEPREFIX=" + prefix.toUtf8();
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile environ("/proc/" + pid + "/environ");
        if (!pid.front().isDigit() || !environ.open(QIODevice::ReadOnly)) continue;
        if (environ.readAll().split('\0').contains(wanted)) return true;
    }
    return false;
}

bool Eventually(const std::function<bool()>& condition, int seconds) {
    for (int tries = 0; tries < seconds * 5; ++tries) {
        if (condition()) return true;
        QThread::msleep(200);
    }
    return condition();
}

class Session {
public:
    Session(QString wineRun, QString program, QString prefix, QString xdotool,
            QSize desktopSize = desktop)
        : wineRun_(std::move(wineRun)),
          program_(std::move(program)),
          prefix_(std::move(prefix)),
          xdotool_(std::move(xdotool)),
          desktop_(desktopSize) {}

    // Starts the program and waits until its layout shows; false when it does not.
    bool Open() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SCHALLWANDEL_WINEPREFIX", prefix_);
        environment.insert("SCHALLWANDEL_WINE_DESKTOP",
                           QString("%1x%2").arg(desktop_.width()).arg(desktop_.height()));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("bash", {wineRun_, program_});
        // A cold start of Wine takes a few seconds, more on a loaded machine.
        return Eventually(
            [&] { return (client_ = FindLayout(Shot(), clientOrigins, true)).has_value(); }, 60);
    }

    QImage Shot() {
        last_ = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
        return last_;
    }
    // The last screenshot taken, for a failure report.
    const QImage& Last() const { return last_; }
    // Where the client area starts on this screenshot: the window is found in every picture
    // judged, as it may still move after it has first shown its layout; where the form does
    // not show, where it was last found.
    QPoint ClientIn(const QImage& shot) {
        client_ = FindLayout(shot, clientOrigins, false, client_).value_or(*client_);
        return *client_;
    }
    QImage Part(const QImage& shot, QRect r) { return shot.copy(r.translated(ClientIn(shot))); }
    QPoint Client() const { return *client_; }
    int Marker() {
        const QImage shot = Shot();
        return MarkerX(MiddleRow(shot, ClientIn(shot)));
    }

    void ClickAtScreen(QPoint at) const {
        RunTool(xdotool_,
                {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        QThread::msleep(300);
    }
    void Click(QPoint at) const { ClickAtScreen(at + *client_); }
    void Drag(QPoint from, QPoint to) const {
        RunTool(xdotool_, {"mousemove", QString::number(from.x()), QString::number(from.y()),
                           "mousedown", "1"});
        RunTool(xdotool_, {"mousemove", QString::number(to.x()), QString::number(to.y())});
        RunTool(xdotool_, {"mouseup", "1"});
        QThread::msleep(300);
    }
    void MoveTo(QPoint at) const {
        RunTool(xdotool_, {"mousemove", QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(300);
    }
    void Key(const QString& key, int times) const {
        for (int i = 0; i < times; ++i) {
            RunTool(xdotool_, {"key", key});
            QThread::msleep(50);
        }
        QThread::msleep(300);
    }

    // Waits for the program's end; its exit status, or nothing if it runs on.
    std::optional<int> Ended(int seconds) {
        if (!process_.waitForFinished(seconds * 1000)) return std::nullopt;
        return process_.exitCode();
    }
    void Kill() {
        // The wrapper ends the prefix's wineserver on its way out.
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished();
    }

private:
    QString wineRun_, program_, prefix_, xdotool_;
    QSize desktop_;
    QProcess process_;
    std::optional<QPoint> client_;
    QImage last_;
};

void CheckEnd(Session& session, const QString& how, const QString& prefix) {
    const std::optional<int> status = session.Ended(20);
    if (!status) {
        Check(false, how + " did not end the program");
        session.Kill();
    } else {
        Check(*status == 0,
              QString("after %1 the program ended with status %2").arg(how).arg(*status));
    }
    Check(!PrefixInUse(prefix), "a process of the Wine prefix is left after " + how);
}

// Start at 0.5 c, a second Start, the fronts, Pause and Weiter, the close box.
void FirstRun(Session& s, const QString& prefix, const Artifacts& artifacts) {
    const QImage opened = s.Shot();
    artifacts.Picture(CasePicture("opened"), opened);
    s.ClientIn(opened);
    // Maximized: the client area starts at the desktop's left edge, and the form's gray
    // reaches the desktop's right and bottom edges.
    const QPoint farCorner(desktop.width() - 1, desktop.height() - 1);
    Check(s.Client().x() == 0 && opened.pixel(farCorner) == qRgb(68, 68, 68),
          QString("the window is not maximized (client area at %1, %2)")
              .arg(s.Client().x())
              .arg(s.Client().y()));

    // The read-out follows the slider. Its pictures are of Wine's font, which the host
    // cannot draw alike, so they are compared with each other: "0.500" differs from
    // "0.000" in the third character only, right of where "1.000" differs, in the first;
    // back at 0 the first picture returns.
    const QImage atZero = s.Part(opened, readout);
    s.Click(speedThumb);  // gives the slider the focus without moving it
    s.Key("Right", 32);
    const QImage atOne = s.Part(s.Shot(), readout);
    s.Key("Left", 16);
    const QImage atHalf = s.Part(s.Shot(), readout);
    const auto first = DifferingColumns(atZero, atOne), third = DifferingColumns(atZero, atHalf);
    Check(first && third && first->second < third->first,
          QString("the read-out does not show 1.000 and 0.500 (columns %1..%2 and %3..%4 differ)")
              .arg(first ? first->first : -1)
              .arg(first ? first->second : -1)
              .arg(third ? third->first : -1)
              .arg(third ? third->second : -1));
    s.Key("Left", 16);
    Check(s.Part(s.Shot(), readout) == atZero, "the read-out does not show 0.000 again");
    s.Key("Right", 16);
    Check(s.Part(s.Shot(), readout) == atHalf, "the read-out does not show 0.500 again");

    const QImage pauseShown = s.Part(s.Shot(), pauseCaption);
    s.Click(start);
    int marker = -1;
    Check(Eventually([&] { return (marker = s.Marker()) > 100; }, 60),
          "Start did not set the source going");
    s.Click(start);  // a second Start begins again at the left
    Check(Eventually([&] { return s.Marker() < marker; }, 10),
          "a second Start did not begin again at the left");
    Check(Eventually([&] { return (marker = s.Marker()) > 200; }, 60),
          "the source did not get past x = 200 after the second Start");

    s.Click(pauseOrWeiter);  // Pause
    QThread::msleep(500);
    const QImage paused = s.Shot();
    artifacts.Picture(CasePicture("paused"), paused);
    Check(s.Part(paused, pauseCaption) != pauseShown, "Pause did not turn into Weiter");
    const std::vector<int> row = MiddleRow(paused, s.ClientIn(paused));
    marker = MarkerX(row);
    const std::vector<int> ahead = Crossings(row, marker + 4, 1000);
    const std::vector<int> behind = Crossings(row, 0, marker - 3);
    std::printf("marker at x = %d\nfronts ahead: gaps %s\nfronts behind: gaps %s\n", marker,
                qPrintable(Gaps(ahead)), qPrintable(Gaps(behind)));
    Check(GapsAbout(ahead, 16), "the fronts ahead are not 16 pixels apart");
    Check(GapsAbout(behind, 48), "the fronts behind are not 48 pixels apart");

    s.Click(pauseOrWeiter);  // Weiter
    Check(Eventually([&] { return s.Marker() > marker; }, 10), "Weiter did not resume the run");
    Check(s.Part(s.Shot(), pauseCaption) == pauseShown, "Weiter did not turn back into Pause");

    // The close box at the title bar's right end: refused while the source runs.
    const QPoint closeBox(desktop.width() - 10, s.Client().y() / 2);
    s.ClickAtScreen(closeBox);
    marker = s.Marker();
    const auto formShown = [&] {
        const QImage shot = s.Shot();
        return LayoutAt(shot, s.ClientIn(shot), false);
    };
    Check(Eventually([&] { return s.Marker() > marker; }, 10) && formShown(),
          "the close box stopped the run");
    // After Pause the requested close goes through.
    s.Click(pauseOrWeiter);
    CheckEnd(s, "the close box and Pause", prefix);
}

// The paused picture: whatever makes the window paint its drawing area again (minimized
// and restored, uncovered by another window, its view scrolled by the wheel on a small
// screen at 125 %), the area shows the same pixels as when Pause was pressed.

// The part of the drawing area in view on a screenshot, found anew in each: along the row
// y, the first pixel after the black outline left of the area is its left edge; down the
// column that lies 980 of the area's pixels to the right (at 0.5 c the fronts reach it
// after some 1,660 frames: 3.9 s of a run at the fastest pace seen under Wine, 6,800 passes
// a second, where the cases here pause once the first fronts show, after a few hundred
// frames at most), the white between the outline above and the one below is its height, or
// the part of it below the view's top edge. Empty when no such place is found.
QRect DrawingAreaInView(const QImage& shot, int y, qreal scale) {
    const auto black = [&](int x, int at) { return shot.pixel(x, at) == qRgb(0, 0, 0); };
    int left = 0;
    while (left < shot.width() / 2 && !black(left, y)) ++left;
    const int outline = left;
    while (left < shot.width() / 2 && black(left, y)) ++left;
    if (left - outline < 8 * scale - 1 || left >= shot.width() / 2) return {};
    const int column = left + qRound(980 * scale), width = qRound(1000 * scale);
    if (column >= shot.width() || left + width > shot.width()) return {};
    const auto white = [&](int at) { return shot.pixel(column, at) == qRgb(255, 255, 255); };
    int top = y;
    while (top > 0 && white(top - 1)) --top;
    int bottom = y;
    while (bottom < shot.height() && white(bottom)) ++bottom;
    // Below the area comes the outline: the run ends there and not at the screen's edge.
    if (!white(y) || bottom == shot.height() || !black(column, bottom)) return {};
    return QRect(left, top, width, bottom - top);
}

int NonWhite(const QImage& area) {
    int count = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) count += area.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

// The drawing area in view, settled: two screenshots half a second apart agree on it.
QImage SettledDrawingArea(const std::function<QImage()>& shoot, int y, qreal scale) {
    QImage last;
    for (int tries = 0; tries < 20; ++tries) {
        const QImage shot = shoot();
        const QRect area = DrawingAreaInView(shot, y, scale);
        QImage now = area.isEmpty() ? QImage() : shot.copy(area);
        if (!now.isNull() && now == last) return now;
        last = std::move(now);
        QThread::msleep(500);
    }
    return last;
}

// Prints the drawing area's non-white pixels before and after, and checks that it shows
// the paused picture again. On a failure both pictures are kept, named after the case.
void ComparePaused(const QString& how, const QImage& paused, const QImage& after,
                   const Artifacts& artifacts) {
    std::printf("%s: non-white pixels in the drawing area before %d, after %d\n", qPrintable(how),
                NonWhite(paused), after.isNull() ? 0 : NonWhite(after));
    const bool same =
        Check(!after.isNull(), how + ": the drawing area is not to be found afterwards") &&
        Check(after == paused,
              how + ": the drawing area does not show the paused picture any more");
    if (!same) {
        artifacts.Picture(CasePicture(how + " before"), paused);
        if (!after.isNull()) artifacts.Picture(CasePicture(how + " after"), after);
    }
}

// Keys alone, from Start, which has the focus as the window opens, to the window under the
// pointer: the source-speed bar 16 steps along, Start, and Pause once the run has drawn
// what the case needs; false when it does not come within a minute. A cold or loaded Wine
// runs the first seconds slowly, so no fixed time is long enough.
bool StartAndPause(const QString& xdotool, const std::function<bool()>& drawn) {
    const auto key = [&](const QString& name, int times) {
        for (int i = 0; i < times; ++i) {
            RunTool(xdotool, {"key", name});
            QThread::msleep(50);
        }
        QThread::msleep(300);
    };
    key("Tab", 3);
    key("Right", 16);
    key("shift+Tab", 3);
    key("space", 1);  // Start
    const bool ran = Eventually(drawn, 60);
    key("Tab", 2);
    key("space", 1);  // Pause
    return ran;
}

// Paused on the large desktop: minimized and restored with the title bar's boxes, and
// covered by Wine's Notepad until it ends.
void PausedPictureStays(Session& s, const QString& prefix, const QString& wine,
                        const Artifacts& artifacts) {
    const int row = s.Client().y() + 24 + 250;  // the drawing area's middle row
    const auto shoot = [&] { return s.Shot(); };
    // By the controls' places, as the first run does, pausing once the source has gone 60
    // pixels: 120 frames, four fronts out, whatever the pace.
    s.Click(speedThumb);
    s.Key("Right", 16);
    s.Click(start);
    Check(Eventually([&] { return s.Marker() > 80; }, 60), "Start did not set the source going");
    s.Click(pauseOrWeiter);
    const QImage paused = SettledDrawingArea(shoot, row, 1);
    if (!Check(!paused.isNull() && NonWhite(paused) > 1000, "Start and Pause drew no fronts"))
        return;

    // The minimize box left of the maximize and the close box; minimized, the window
    // leaves a title bar at the desktop's bottom left, whose first box restores it.
    s.ClickAtScreen(QPoint(desktop.width() - 46, s.Client().y() / 2));
    Check(Eventually([&] { return !LayoutAt(s.Shot(), s.Client(), false); }, 10),
          "the minimize box did not minimize the window");
    s.ClickAtScreen(QPoint(111, desktop.height() - 11));
    Check(Eventually([&] { return LayoutAt(s.Shot(), s.Client(), false); }, 10),
          "the restore box did not restore the window");
    ComparePaused("minimized and restored", paused, SettledDrawingArea(shoot, row, 1), artifacts);

    // Weiter and Pause again once the source has moved on, for a picture of this case's own.
    // Notepad opens over the window's top left, in the same prefix and desktop; it is ended
    // by its process id.
    const int pausedAt = s.Marker();
    s.Click(pauseOrWeiter);
    Check(Eventually([&] { return s.Marker() > pausedAt + 8; }, 30), "Weiter did not go on");
    s.Click(pauseOrWeiter);
    const QImage pausedAgain = SettledDrawingArea(shoot, row, 1);
    Check(!pausedAgain.isNull() && pausedAgain != paused, "Weiter and Pause did not go on");
    QProcess notepad;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", prefix);
    environment.insert("WINEDEBUG", "-all");
    notepad.setProcessEnvironment(environment);
    notepad.start(wine, {"notepad"});
    const bool covered = Eventually(
        [&] {
            const QImage shot = s.Shot();
            return shot.copy(DrawingAreaInView(shot, row, 1)) != pausedAgain;
        },
        30);
    Check(covered, "Notepad did not cover the drawing area");
    notepad.terminate();
    if (!notepad.waitForFinished(10000)) notepad.kill();
    notepad.waitForFinished();
    ComparePaused("covered by Notepad and uncovered", pausedAgain,
                  SettledDrawingArea(shoot, row, 1), artifacts);
}

// Paused, maximized on a small desktop at 125 % (120 pixels per inch), where the view
// scrolls: the wheel over the drawing area scrolls it to the bottom before Start (where the
// focus on each control keeps it), and paused, to the top and back to the bottom.
void PausedPictureStaysScrolled(const QString& wineRun, const QString& program,
                                const QString& prefix, const QString& xdotool,
                                const Artifacts& artifacts) {
    constexpr qreal scale = 1.25;
    constexpr int row = 300;  // in the drawing area at either end of the view
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SCHALLWANDEL_WINEPREFIX", prefix);
    environment.insert("SCHALLWANDEL_WINE_DESKTOP",
                       QString("%1x%2").arg(smallDesktop.width()).arg(smallDesktop.height()));
    environment.insert("SCHALLWANDEL_WINE_DPI", "120");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("bash", {wineRun, program});
    QImage last;
    const auto shoot = [&] {
        last = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
        return last;
    };
    const auto wheel = [&](const QString& button) {
        for (int i = 0; i < 3; ++i) {
            RunTool(xdotool, {"mousemove", "683", QString::number(row), "click", button});
            QThread::msleep(300);
        }
    };
    if (Check(Eventually([&] { return !DrawingAreaInView(shoot(), row, scale).isEmpty(); }, 60),
              "the window did not show its drawing area")) {
        wheel("5");  // down
        const auto frontsInView = [&] {
            const QImage shot = shoot();
            const QRect area = DrawingAreaInView(shot, row, scale);
            return !area.isEmpty() && NonWhite(shot.copy(area)) > 2000;
        };
        Check(StartAndPause(xdotool, frontsInView), "Start drew no fronts within a minute");
        const QImage paused = SettledDrawingArea(shoot, row, scale);
        if (Check(!paused.isNull() && NonWhite(paused) > 1000, "Start and Pause drew no fronts")) {
            wheel("4");  // up
            const QImage top = SettledDrawingArea(shoot, row, scale);
            std::printf("scrolled to the top: non-white pixels in the drawing area in view %d\n",
                        top.isNull() ? 0 : NonWhite(top));
            Check(top.height() > paused.height(), "the wheel did not scroll the view up");
            Check(!top.isNull() && NonWhite(top) > 1000,
                  "scrolled to the top, the drawing area shows no fronts");
            wheel("5");  // down
            ComparePaused("scrolled up and down again at 125 %", paused,
                          SettledDrawingArea(shoot, row, scale), artifacts);
        }
    }
    if (caseFailures) artifacts.Picture(CasePicture("last"), last);
    process.terminate();  // the wrapper ends the prefix's wineserver on its way out
    if (!process.waitForFinished(10000)) process.kill();
    process.waitForFinished();
    Check(!PrefixInUse(prefix), "a process of the Wine prefix is left after the run");
}

// Full screen on a projector's desktop: F11 shows the whole form at the factor, centred,
// judged on the layout's probes at their scaled places, and Start, Pause, Weiter, both
// sliders and Ende work by clicks and a drag at the controls' scaled places. Every picture
// compared is taken with the pointer on the form's gray, away from any hover effect.
void FullScreen(Session& s, QSize screen, const QString& prefix, const Artifacts& artifacts) {
    const FullScreenFit fit(screen);
    const auto centre = [&](QRect stored) { return fit.Rect(stored).center(); };
    const QPoint gray = fit.offset + ScaledPixel({5, 5}, fit.factor);
    s.Click({5, 5});  // the form's gray, at 1:1: the window takes the keyboard
    s.Key("F11", 1);
    QImage shot;
    const bool scaled =
        Eventually([&] { return LayoutAt(shot = s.Shot(), fit.offset, true, fit.factor); }, 20);
    artifacts.Picture(CasePicture("full screen"), shot);
    if (!Check(scaled, QString("F11 did not show the whole form at %1 from (%2, %3)")
                           .arg(fit.factor, 0, 'f', 3)
                           .arg(fit.offset.x())
                           .arg(fit.offset.y())))
        return;
    const QRect area = fit.Rect({24, 24, 1000, 500});
    const QRect caption = fit.Rect(pauseCaption);
    const QImage pauseShown = s.Shot().copy(caption);
    s.ClickAtScreen(centre({32, 552, 81, 49}));  // Start
    Check(Eventually([&] { return NonWhite(s.Shot().copy(area)) > 0; }, 60),
          "Start did not draw in the scaled drawing area");
    s.ClickAtScreen(centre({120, 552, 81, 49}));  // Pause
    s.MoveTo(gray);
    Check(Eventually([&] { return s.Shot().copy(caption) != pauseShown; }, 10),
          "Pause did not turn into Weiter");
    s.ClickAtScreen(centre({120, 552, 81, 49}));  // Weiter
    s.MoveTo(gray);
    Check(Eventually([&] { return s.Shot().copy(caption) == pauseShown; }, 10),
          "Weiter did not turn back into Pause");

    // A click into the source-speed bar's groove right of its thumb steps the read-out on.
    const QRect shownReadout = fit.Rect(readout);
    const QImage atZero = s.Shot().copy(shownReadout);
    s.ClickAtScreen(centre({336, 580, 337, 17}));
    s.MoveTo(gray);
    Check(Eventually([&] { return s.Shot().copy(shownReadout) != atZero; }, 10),
          "a click on the source-speed bar did not change the read-out");
    // The simulation-speed bar's thumb, at its centre, dragged right and back again.
    const QRect bar = fit.Rect({744, 580, 233, 17});
    const QImage before = s.Shot().copy(bar);
    const QPoint thumb = bar.center(), right = thumb + QPoint(qRound(40 * fit.factor), 0);
    s.Drag(thumb, right);
    s.MoveTo(gray);
    Check(Eventually([&] { return s.Shot().copy(bar) != before; }, 10),
          "a drag did not move the simulation-speed bar's thumb");
    // (Back at the centre, the thumb shows the focus frame the drag has given the bar.)
    const QImage moved = s.Shot().copy(bar);
    s.Drag(right, thumb);
    s.MoveTo(gray);
    Check(Eventually([&] { return s.Shot().copy(bar) != moved; }, 10),
          "a drag back did not move the simulation-speed bar's thumb back");
    s.ClickAtScreen(centre({208, 552, 81, 49}));  // Ende
    CheckEnd(s, "Ende in full screen", prefix);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wine_e2e_test WINE_RUN PROGRAM.exe\n");
        return 2;
    }
    const QString wineRun = argv[1], program = argv[2];
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    const QString wine = QStandardPaths::findExecutable("wine");
    // In CI a missing tool is a fault of the set-up, not a reason to skip.
    const int unavailable = qEnvironmentVariableIsEmpty("CI") ? skipped : 1;
    if (xvfb.isEmpty() || xdotool.isEmpty() || wine.isEmpty()) {
        std::printf("SKIPPED: Xvfb, xdotool or wine is not installed\n");
        return unavailable;
    }
    const Artifacts artifacts("wine_e2e_test");
    QProcess server;
    QSize screen = desktop.expandedTo(smallDesktop);
    for (QSize projector : projectors) screen = screen.expandedTo(projector);
    if (!StartXServer(server, xvfb, screen, artifacts.Path("xvfb.log"))) return unavailable;
    int count = 1;
    QApplication application(count, argv);  // for the screenshots, on the same display

    QTemporaryDir prefixes;
    {
        BeginCase("first run");
        const QString prefix = prefixes.filePath("first");
        Session session(wineRun, program, prefix, xdotool);
        if (Check(session.Open(), "the window did not show its layout")) {
            FirstRun(session, prefix, artifacts);
        } else {
            session.Kill();
        }
        if (caseFailures) artifacts.Picture(CasePicture("last"), session.Last());
    }
    {
        // Ende during a run ends the program, with status 0.
        BeginCase("Ende during a run");
        const QString prefix = prefixes.filePath("second");
        Session session(wineRun, program, prefix, xdotool);
        if (Check(session.Open(), "the window did not show its layout")) {
            session.Click(start);
            Check(Eventually([&] { return session.Marker() >= 0; }, 60),
                  "Start did not draw the source");
            session.Click(ende);
            CheckEnd(session, "Ende", prefix);
        } else {
            session.Kill();
        }
        if (caseFailures) artifacts.Picture(CasePicture("last"), session.Last());
    }
    {
        // The paused picture after minimize and restore, and under Notepad.
        BeginCase("paused picture at 100 %");
        const QString prefix = prefixes.filePath("paused");
        Session session(wineRun, program, prefix, xdotool);
        if (Check(session.Open(), "the window did not show its layout")) {
            PausedPictureStays(session, prefix, wine, artifacts);
            session.Click(ende);
            CheckEnd(session, "Ende while paused", prefix);
        } else {
            session.Kill();
        }
        if (caseFailures) artifacts.Picture(CasePicture("last"), session.Last());
    }
    for (QSize projector : projectors) {
        BeginCase(QString("full screen at %1 x %2").arg(projector.width()).arg(projector.height()));
        const QString prefix = prefixes.filePath(QString("full-%1").arg(projector.width()));
        Session session(wineRun, program, prefix, xdotool, projector);
        if (Check(session.Open(), "the window did not show its layout")) {
            FullScreen(session, projector, prefix, artifacts);
        } else {
            session.Kill();
        }
        if (caseFailures) artifacts.Picture(CasePicture("last"), session.Last());
    }
    // The paused picture scrolled on a small desktop at 125 %.
    BeginCase("paused picture scrolled at 125 %");
    PausedPictureStaysScrolled(wineRun, program, prefixes.filePath("scrolled"), xdotool, artifacts);
    server.terminate();
    server.waitForFinished(5000);
    artifacts.Close(failures > 0);
    std::printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
