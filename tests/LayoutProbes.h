#pragma once

#include <QColor>
#include <QPoint>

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
