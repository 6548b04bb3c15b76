#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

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

// The form in full screen: the factor the window scales its stored layout by, the smaller
// of the screen's width over the form's (1049 x 645 with its margins) and its height over
// the form's, and where the scaled form's top-left lies, centred on the screen.
struct FullScreenFit {
    explicit FullScreenFit(QSize screen)
        : factor(std::min(qreal(screen.width()) / formSize.width(),
                          qreal(screen.height()) / formSize.height())),
          offset((screen.width() - qRound(formSize.width() * factor)) / 2,
                 (screen.height() - qRound(formSize.height() * factor)) / 2) {}

    static constexpr QSize formSize{1049, 645};
    qreal factor;
    QPoint offset;

    // A stored rectangle of the form on the screen, each edge scaled and rounded.
    QRect Rect(QRect stored) const {
        const QPoint topLeft(qRound(stored.left() * factor), qRound(stored.top() * factor));
        const QPoint end(qRound((stored.right() + 1) * factor),
                         qRound((stored.bottom() + 1) * factor));
        return QRect(topLeft, end - QPoint(1, 1)).translated(offset);
    }
};

// The screen pixel, relative to the form's top-left, that shows the middle of a pixel of
// the layout drawn at scale.
inline QPoint ScaledPixel(QPoint at, qreal scale) {
    return {int((at.x() + 0.5) * scale), int((at.y() + 0.5) * scale)};
}

// Whether the layout shows with the window's client area at client in the picture, drawn
// at scale (1 but in full screen); the white probes inside the drawing area count only when
// asked, as a run draws over them.
inline bool LayoutAt(const QImage& shot, QPoint client, bool drawingArea, qreal scale = 1) {
    return std::all_of(std::begin(layoutProbes), std::end(layoutProbes), [&](const LayoutProbe& p) {
        const QPoint at = ScaledPixel(p.at, scale) + client;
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
