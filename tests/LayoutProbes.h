#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <iterator>
#include <optional>

// Pixels of the window's layout, in the window's own coordinates (its client area), that
// hold the same colour at every window size the layout fits: the form's gray, the black
// outlines of the shapes, the darker control strip and the white drawing area.
struct LayoutProbe {
    const char* what;
    QPoint at;
    int gray;  // the pixel's gray level; red, green and blue are the same
};

inline constexpr LayoutProbe layoutProbes[] = {
    {"window", {5, 5}, 68},
    {"window right of the frame", {1040, 300}, 68},
    {"window below the frame", {500, 640}, 68},
    {"Shape1 outline, left", {16, 300}, 0},
    {"Shape1 outline, inner edge", {23, 300}, 0},
    {"Shape1 outline, top", {500, 20}, 0},
    {"Shape2 outline, bottom", {500, 628}, 0},
    {"Shape2 fill", {26, 540}, 115},
    {"Shape2 fill right of the groups", {1020, 540}, 115},
    {"Shape3 outline", {306, 580}, 0},
    {"Shape3 outline, right", {700, 580}, 0},
    {"drawing area, corner", {24, 24}, 255},
    {"drawing area, middle", {524, 274}, 255},
    {"drawing area, far corner", {1023, 523}, 255},
};

// Whether the layout shows with the window's client area at client in the picture; the
// white probes inside the drawing area count only when asked, as a run draws over them.
inline bool LayoutAt(const QImage& shot, QPoint client, bool drawingArea) {
    return std::all_of(std::begin(layoutProbes), std::end(layoutProbes), [&](const LayoutProbe& p) {
        const QPoint at = p.at + client;
        return (p.gray == 255 && !drawingArea) ||
               (shot.valid(at) && shot.pixel(at) == qRgb(p.gray, p.gray, p.gray));
    });
}

// Where the window's client area starts in the picture: the place among origins at which
// the layout shows (LayoutAt), hint first; nothing when it shows nowhere there. Each
// picture is searched anew, as a window can still move after it has first been drawn.
inline std::optional<QPoint> FindLayout(const QImage& shot, QRect origins, bool drawingArea,
                                        std::optional<QPoint> hint = {}) {
    if (hint && LayoutAt(shot, *hint, drawingArea)) return hint;
    for (int y = origins.top(); y <= origins.bottom(); ++y)
        for (int x = origins.left(); x <= origins.right(); ++x)
            if (LayoutAt(shot, {x, y}, drawingArea)) return QPoint(x, y);
    return std::nullopt;
}
