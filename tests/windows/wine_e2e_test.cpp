// The real Schallwandel.exe from the portable folder, on Qt's windows platform under Wine,
// on a Wine virtual desktop in its own Xvfb, driven by xdotool the way a person would: it
// opens maximized with the form's layout in place, the read-out follows the source-speed
// slider, Start, Pause and Weiter, a second Start, the fronts at 0.5 c 16 pixels apart
// ahead of the source and 48 behind; the close box is refused during a run and closes the
// window after Pause; Ende ends the program with status 0; nothing of Wine is left.
//   wine_e2e_test WINE_RUN PROGRAM.exe
// WINE_RUN is the build's wine-run.sh; the program finds its DLLs in its own folder.
// Exits with 77 (skipped) when Xvfb, xdotool or Wine are missing outside CI.
#include "../Artifacts.h"
#include "../LayoutProbes.h"
#include "../ScreenRow.h"
#include "../XServer.h"

#include <QApplication>
#include <QDir>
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

// Controls of the form, in its client area.
constexpr QPoint start(32 + 40, 552 + 24);
constexpr QPoint pauseOrWeiter(120 + 40, 552 + 24);
constexpr QPoint ende(208 + 40, 552 + 24);
constexpr QPoint speedThumb(336 + 24, 580 + 8);  // the source-speed slider's thumb at 0
constexpr QRect readout(608, 548, 41, 20);
// The caption of Pause and Weiter, inside the focus frame the pressed one leaves.
constexpr QRect pauseCaption(120 + 8, 552 + 14, 64, 20);

int failures = 0;
bool Check(bool passed, const QString& what) {
    if (!passed) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
        ++failures;
    }
    return passed;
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
    Session(QString wineRun, QString program, QString prefix, QString xdotool)
        : wineRun_(std::move(wineRun)),
          program_(std::move(program)),
          prefix_(std::move(prefix)),
          xdotool_(std::move(xdotool)) {}

    // Starts the program and waits until its layout shows; false when it does not.
    bool Open() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SCHALLWANDEL_WINEPREFIX", prefix_);
        environment.insert("SCHALLWANDEL_WINE_DESKTOP",
                           QString("%1x%2").arg(desktop.width()).arg(desktop.height()));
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
    artifacts.Picture("opened.png", opened);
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
    artifacts.Picture("paused.png", paused);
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
    if (!StartXServer(server, xvfb, desktop, artifacts.Path("xvfb.log"))) return unavailable;
    int count = 1;
    QApplication application(count, argv);  // for the screenshots, on the same display

    QTemporaryDir prefixes;
    {
        const QString prefix = prefixes.filePath("first");
        Session session(wineRun, program, prefix, xdotool);
        if (Check(session.Open(), "the window did not show its layout")) {
            FirstRun(session, prefix, artifacts);
        } else {
            session.Kill();
        }
        if (failures) artifacts.Picture("first-last.png", session.Last());
    }
    {
        // Ende during a run ends the program, with status 0.
        const QString prefix = prefixes.filePath("second");
        Session session(wineRun, program, prefix, xdotool);
        if (Check(session.Open(), "the window did not show its layout a second time")) {
            session.Click(start);
            QThread::msleep(1000);
            session.Click(ende);
            CheckEnd(session, "Ende", prefix);
        } else {
            session.Kill();
        }
        if (failures) artifacts.Picture("second-last.png", session.Last());
    }
    server.terminate();
    server.waitForFinished(5000);
    artifacts.Close(failures > 0);
    std::printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
