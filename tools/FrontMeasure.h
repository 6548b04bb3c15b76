#pragma once

// Measurements on the picture of the drawing area, pixels only: where the source marker is,
// where the fronts cross the source's line of travel, and the Mach cone's half-angle.
// Coordinates are the drawing area's, x to the right and y downwards.

#include "Canvas.h"
#include "Surface.h"

#include <optional>
#include <vector>

// The source's line of travel: the middle row of the drawing area.
inline constexpr int MiddleRow = SurfaceHeight / 2;
// The last front of a cycle, left behind almost white.
inline constexpr TColor Faded = Gray(254);

// How far a measurement may stray from the physics. A gap between fronts is measured on a
// 2-pixel pen's rasterised circles, so it may be a pixel off; the cone's edge is traced on
// the same pixels, which makes its half-angle good to about 2 degrees.
inline constexpr int GapTolerancePixels = 1;
inline constexpr double AngleToleranceDegrees = 2.0;

// A pixel of a moving front: neither background, nor a faded front, nor the black marker.
bool IsFront(TColor color);

// The marker's column: the middle of its black pixels on the middle row (a ring of radius 2
// covers two pixels either side of its centre), or -1 unless there are exactly those four.
int MarkerX(const TCanvas& picture);

// A front's outer edges: its leftmost and rightmost pixel's x over the whole picture, which
// lie on the middle row, its centre's row. An edge that reaches the picture's side may lie
// beyond it and is -1. Every front has a gray of its own, as its gray is its radius.
struct Front {
    TColor color;
    int left, right;
};

// The moving fronts on the picture, darkest (newest) first.
std::vector<Front> Fronts(const TCanvas& picture);

// The outer edges of the fronts, nearest the source first: ahead, the leading edges (a
// front's right edge) right of the marker; behind, the trailing edges (its left edge) left of
// it. Edges that may lie beyond the picture are left out.
struct Edges {
    std::vector<int> ahead, behind;
};
Edges EdgesAroundSource(const TCanvas& picture, int marker);

// The outer (top) edges of the fronts crossing the marker's column above the marker,
// nearest the source first, as y: where a source at rest has its fronts behind the picture's
// left edge, this is the direction that shows their spacing.
std::vector<int> EdgesAboveSource(const TCanvas& picture, int marker);

// Differences of successive values, as distances.
std::vector<int> Gaps(const std::vector<int>& edgesFromSource);

// The front pixels within three rows of the line of travel, from 20 pixels behind the marker
// on: how many there are and how far from the marker the farthest lies. When the source
// moves as fast as the waves, these are the leading edges, all at the marker.
struct LeadingEdges {
    int pixels = 0;
    int farthest = 0;
};
LeadingEdges LeadingEdgesNearSource(const TCanvas& picture, int marker);

// A pixel, in the drawing area's coordinates.
struct Point {
    int x, y;
};

// The first front pixel (row by row) at or beyond the marker's column, if there is one.
std::optional<Point> FirstFrontPixelAhead(const TCanvas& picture, int marker);

// The Mach cone's half-angle in degrees: the widest angle, seen from the marker, at which a
// front pixel lies off the line of travel behind it.
double ConeHalfAngleDegrees(const TCanvas& picture, int marker);
