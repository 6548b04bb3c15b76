// Drives the built program in a real X server the way a person would: keys on the
// source-speed slider, clicks on Start, Pause, Weiter and Ende, and screenshots between;
// and reads what the window tells the desktop: its WM_CLASS, which must be the desktop
// entry's StartupWMClass, and its icon at every size.
//   e2e_test PROGRAM DESKTOP_ENTRY
// Exits with 77, which CTest reports as skipped, when no X server can be started here, and
// fails instead in CI, where the set-up installs one.
#include "Artifacts.h"
#include "LayoutProbes.h"
#include "ScreenRow.h"
#include "Unit1.h"
#include "XServer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace {

constexpr int skipped = 77;

int Fail(const QString& why) {
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(why));
    return 1;
}

// The value of a key in a desktop entry's file, empty if it has none.
QString DesktopEntryValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(key + "=")) return line.mid(key.size() + 1);
    }
    return {};
}

// The sizes of the pictures in a window's _NET_WM_ICON, as xprop prints its numbers:
// width, height and that many pixels, picture after picture.
QStringList IconSizes(const QString& printed) {
    const QStringList numbers = printed.section(' ', 1).split(", ", Qt::SkipEmptyParts);
    QStringList sizes;
    for (qsizetype at = 0; at + 1 < numbers.size();) {
        const qsizetype width = numbers[at].toLongLong(), height = numbers[at + 1].toLongLong();
        if (width <= 0 || height <= 0) return sizes << "broken";
        sizes << QString("%1x%2").arg(width).arg(height);
        at += 2 + width * height;
    }
    return sizes;
}

// What the window tells an X11 desktop about itself; the number of failed checks.
int CheckDesktopIdentity(const QString& xprop, const QString& window, const QString& entry) {
    int failures = 0;
    const QString wmClass = RunTool(xprop, {"-id", window, "-notype", "WM_CLASS"});
    std::printf("%s\n", qPrintable(wmClass));
    const QString startupClass = DesktopEntryValue(entry, "StartupWMClass");
    // WM_CLASS = "instance", "class"; docks match the class to the entry's StartupWMClass.
    const QString windowClass = wmClass.section('"', 3, 3);
    if (startupClass.isEmpty() || windowClass != startupClass)
        failures += Fail(QString("the window's class %1 is not the desktop entry's "
                                 "StartupWMClass %2")
                             .arg(windowClass, startupClass));
    const QStringList sizes = IconSizes(RunTool(
        xprop, {"-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", " $0+", "_NET_WM_ICON"}));
    std::printf("_NET_WM_ICON sizes: %s\n", qPrintable(sizes.join(' ')));
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
        if (!sizes.contains(size))
            failures += Fail(QString("the window's icon has no %1").arg(size));
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM DESKTOP_ENTRY\n", argv[0]);
        return 2;
    }
    const QString program = argv[1];
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    const QString xprop = QStandardPaths::findExecutable("xprop");
    // In CI a missing X server is a fault of the set-up, not a reason to skip.
    const int unavailable = qEnvironmentVariableIsEmpty("CI") ? skipped : 1;
    if (xvfb.isEmpty() || xdotool.isEmpty() || xprop.isEmpty()) {
        std::printf("SKIPPED: no X server here (Xvfb, xdotool or xprop is not installed)\n");
        return unavailable;
    }
    const Artifacts artifacts("e2e_test");
    QProcess server;
    if (!StartXServer(server, xvfb, {1280, 1024}, artifacts.Path("xvfb.log"))) return unavailable;
    qputenv("LC_ALL", "C");
    int count = 1;
    QApplication application(count, argv);  // for the screenshots, on the same display

    const auto shutDown = [&server] {
        server.terminate();
        server.waitForFinished(5000);
    };
    QProcess schallwandel;
    schallwandel.setProcessChannelMode(QProcess::MergedChannels);
    schallwandel.setStandardOutputFile(artifacts.Path("program.log"));
    schallwandel.start(program, {});
    const QString window =
        RunTool(xdotool, {"search", "--sync", "--onlyvisible", "--name", "Schallwandel"})
            .section('\n', 0, 0);
    if (window.isEmpty())
        return shutDown(), artifacts.Close(true), Fail("the window did not appear");
    int failures = CheckDesktopIdentity(xprop, window, argv[2]);
    QThread::msleep(500);
    int left = 0, top = 0;
    for (const QString& line :
         RunTool(xdotool, {"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("X=")) left = line.mid(2).toInt();
        if (line.startsWith("Y=")) top = line.mid(2).toInt();
    }
    // The window is found in every picture judged, near where the X server last put it: it
    // may still move after it has first been mapped. Clicks go where it was found last.
    QPoint client(left, top);
    const QRect origins(left - 64, top - 64, 129, 129);
    const auto grab = [&] {
        QImage shot = application.primaryScreen()->grabWindow(0).toImage();
        client = FindLayout(shot, origins, false, client).value_or(client);
        return shot;
    };
    const auto marker = [&] {
        const QImage shot = grab();
        return MarkerX(MiddleRow(shot, client));
    };
    const auto click = [&](QPoint at) {
        RunTool(xdotool, {"mousemove", QString::number(client.x() + at.x()),
                          QString::number(client.y() + at.y()), "click", "1"});
    };
    bool shown = false;
    for (int tries = 0; tries < 50 && !shown; ++tries) {
        const QImage shot = application.primaryScreen()->grabWindow(0).toImage();
        artifacts.Picture("opened.png", shot);
        if (const auto found = FindLayout(shot, origins, true)) client = *found, shown = true;
        if (!shown) QThread::msleep(200);
    }
    if (!shown) failures += Fail("the window's layout is not on the screen (opened.png)");
    std::printf("client area at (%d, %d) on the screen\n", client.x(), client.y());

    // A click on the source-speed slider's thumb, at its left end, gives it the focus
    // without moving it; 16 steps to the right make 0.5 c.
    click({336 + 24, 580 + 8});
    QThread::msleep(300);
    for (int step = 0; step < 16; ++step) {
        RunTool(xdotool, {"key", "Right"});
        QThread::msleep(50);
    }
    click({32 + 40, 552 + 24});  // Start

    // Let the source travel until every slot has emitted, then pause.
    QImage shot;
    int markerX = -1;
    for (int tries = 0; tries < 300 && markerX < 200; ++tries) {
        QThread::msleep(200);
        markerX = marker();
    }
    click({120 + 40, 552 + 24});  // Pause
    QThread::msleep(500);
    shot = grab();
    artifacts.Picture("paused.png", shot);
    const std::vector<int> row = MiddleRow(shot, client);
    markerX = MarkerX(row);
    std::printf("marker at x = %d\n", markerX);

    if (markerX < 200) failures += Fail("the source did not get past x = 200");
    const std::vector<int> ahead = Crossings(row, markerX + 4, 1000);
    std::vector<int> behind = Crossings(row, 0, markerX - 3);
    std::printf("fronts ahead: gaps %s\nfronts behind: gaps %s\n", qPrintable(Gaps(ahead)),
                qPrintable(Gaps(behind)));
    if (!GapsAbout(ahead, 16)) failures += Fail("the fronts ahead are not 16 pixels apart");
    if (!GapsAbout(behind, 48)) failures += Fail("the fronts behind are not 48 pixels apart");

    // The read-out must look exactly like this program's own read-out showing 0.500.
    TForm1 reference;
    reference.ScrollBar1->setValue(16);
    const QImage expected = reference.Edit1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage readout =
        shot.copy(QRect(608, 548, 41, 20).translated(client)).convertToFormat(QImage::Format_RGB32);
    if (reference.Edit1->text() != "0.500" || readout != expected)
        failures += Fail("the read-out does not show 0.500");

    // Weiter, where Pause was, resumes the run; Ende during the run ends the program.
    // On a loaded machine the program may be slow to show it: look for up to ten seconds.
    click({120 + 40, 552 + 24});
    bool resumed = false;
    for (int tries = 0; tries < 50 && !resumed; ++tries) {
        QThread::msleep(200);
        resumed = marker() > markerX;
    }
    if (!resumed) failures += Fail("Weiter did not resume the run");
    click({208 + 40, 552 + 24});  // Ende
    if (!schallwandel.waitForFinished(10000)) {
        schallwandel.kill();
        failures += Fail("Ende did not end the program");
    } else if (schallwandel.exitStatus() != QProcess::NormalExit || schallwandel.exitCode() != 0) {
        failures += Fail(QString("the program ended with status %1").arg(schallwandel.exitCode()));
    }
    if (failures) artifacts.Picture("last.png", grab());
    shutDown();
    artifacts.Close(failures > 0);
    std::printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
