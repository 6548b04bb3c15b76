#pragma once

// What the end-to-end tests read off a screenshot of the drawing area's middle row: the
// source marker and the wave fronts crossing it.
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Runs a helper program to its end and returns its standard output, trimmed; empty when it
// does not end within the time.
inline QString RunTool(const QString& program, const QStringList& arguments,
                       int timeoutMs = 10000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The gray levels of the drawing area's middle row (y = 250 of its 500) in a screenshot in
// which the window's client area starts at client; the drawing area lies at (24, 24) in it.
inline std::vector<int> MiddleRow(const QImage& shot, QPoint client = {}) {
    std::vector<int> levels;
    levels.reserve(1000);
    for (int x = 0; x < 1000; ++x)
        levels.push_back(qGray(shot.pixel(client.x() + 24 + x, client.y() + 24 + 250)));
    return levels;
}

// The source marker: the black 5 x 5 ring, two black pixels on either side of its centre
// on the middle row. The centre itself is no mark: a front that has just left the source
// covers it for a few frames.
inline int MarkerX(const std::vector<int>& row) {
    for (int x = 2; x + 2 < int(row.size()); ++x)
        if (row[x - 2] == 0 && row[x - 1] == 0 && row[x + 1] == 0 && row[x + 2] == 0) return x;
    return -1;
}

// The x of every front that crosses the row, darker than almost-white, first pixel of each run.
inline std::vector<int> Crossings(const std::vector<int>& row, int from, int to) {
    std::vector<int> xs;
    for (int x = std::max(from, 0); x < std::min(to, int(row.size())); ++x)
        if (row[x] < 240 && (x == 0 || row[x - 1] >= 240)) xs.push_back(x);
    return xs;
}

// The gaps between neighbouring crossings, for a failure report.
inline QString Gaps(const std::vector<int>& xs) {
    QStringList gaps;
    for (std::size_t i = 1; i < xs.size(); ++i) gaps << QString::number(xs[i] - xs[i - 1]);
    return gaps.join(' ');
}

// Whether there are at least four crossings, each within 2 pixels of gap from the last.
inline bool GapsAbout(const std::vector<int>& xs, int gap) {
    if (xs.size() < 4) return false;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (std::abs(xs[i] - xs[i - 1] - gap) > 2) return false;
    return true;
}
