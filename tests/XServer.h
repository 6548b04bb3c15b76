#pragma once

// The end-to-end tests' own X server.
#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>

#include <cstdio>

// Starts Xvfb in server with one screen of the given size, reachable from this machine only,
// and makes it this process's display (DISPLAY, and Qt's xcb platform for the screenshots);
// its messages go to the log file, when one is given. When it does not start it prints why,
// as the reason for a skip, and returns false.
inline bool StartXServer(QProcess& server, const QString& xvfb, QSize screen,
                         const QString& log = {}) {
    if (!log.isEmpty()) server.setStandardErrorFile(log);
    server.start(xvfb,
                 {"-screen", "0", QString("%1x%2x24").arg(screen.width()).arg(screen.height()),
                  "-nolisten", "tcp", "-displayfd", "1"});
    QString display;
    if (server.waitForStarted(5000) && server.waitForReadyRead(10000))
        display = ":" + QString::fromUtf8(server.readLine()).trimmed();
    if (display == ":" || display.isEmpty()) {
        const QString why = log.isEmpty() ? QString::fromUtf8(server.readAllStandardError())
                                          : "its messages are in " + log;
        std::printf("SKIPPED: Xvfb did not start: %s\n", qPrintable(why));
        return false;
    }
    qputenv("DISPLAY", display.toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}
