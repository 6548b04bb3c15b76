#include "FrontMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>

bool IsFront(TColor color) { return color != clWhite && color != Faded && color != clBlack; }

int MarkerX(const TCanvas& picture) {
    std::vector<int> black;
    for (int x = 0; x < picture.Width(); ++x)
        if (picture.Pixel(x, MiddleRow) == clBlack) black.push_back(x);
    return black.size() == 4 ? (black.front() + black.back()) / 2 : -1;
}

std::vector<Front> Fronts(const TCanvas& picture) {
    std::map<TColor, Front> fronts;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TColor color = picture.Pixel(x, y);
            if (!IsFront(color)) continue;
            const auto [it, first] = fronts.try_emplace(color, Front{color, x, x});
            it->second.left = std::min(it->second.left, x);
            it->second.right = std::max(it->second.right, x);
        }
    std::vector<Front> result;
    // A front's gray is its colour value's low byte; the grays sort as the colour values do.
    for (auto [color, front] : fronts) {
        if (front.left == 0) front.left = -1;
        if (front.right == picture.Width() - 1) front.right = -1;
        result.push_back(front);
    }
    return result;
}

Edges EdgesAroundSource(const TCanvas& picture, int marker) {
    Edges edges;
    for (const Front& front : Fronts(picture)) {
        if (front.right > marker) edges.ahead.push_back(front.right);
        if (front.left >= 0 && front.left < marker) edges.behind.push_back(front.left);
    }
    std::sort(edges.ahead.begin(), edges.ahead.end());
    std::sort(edges.behind.begin(), edges.behind.end(), std::greater<>());
    return edges;
}

std::vector<int> EdgesAboveSource(const TCanvas& picture, int marker) {
    std::vector<int> edges;
    // The marker's ring ends two rows above its centre; a run that reaches row 0 may go on
    // beyond the picture.
    for (int y = MiddleRow - 3; y > 0; --y) {
        const TColor color = picture.Pixel(marker, y);
        if (!IsFront(color)) continue;
        while (y - 1 >= 0 && picture.Pixel(marker, y - 1) == color) --y;
        if (y > 0) edges.push_back(y);
    }
    return edges;
}

std::vector<int> Gaps(const std::vector<int>& edgesFromSource) {
    std::vector<int> gaps;
    for (size_t i = 1; i < edgesFromSource.size(); ++i)
        gaps.push_back(std::abs(edgesFromSource[i] - edgesFromSource[i - 1]));
    return gaps;
}

LeadingEdges LeadingEdgesNearSource(const TCanvas& picture, int marker) {
    // On the middle row the marker covers the leading edges, so look a few rows either side
    // too. A front at least 20 frames old has its trailing edge 40 pixels behind the marker.
    LeadingEdges edges;
    for (int y = MiddleRow - 3; y <= MiddleRow + 3; ++y)
        for (int x = std::max(marker - 20, 0); x < picture.Width(); ++x) {
            if (!IsFront(picture.Pixel(x, y))) continue;
            edges.farthest = std::max(edges.farthest, std::abs(x - marker));
            ++edges.pixels;
        }
    return edges;
}

std::optional<Point> FirstFrontPixelAhead(const TCanvas& picture, int marker) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = std::max(marker, 0); x < picture.Width(); ++x)
            if (IsFront(picture.Pixel(x, y))) return Point{x, y};
    return std::nullopt;
}

double ConeHalfAngleDegrees(const TCanvas& picture, int marker) {
    double widest = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < std::min(marker, picture.Width()); ++x)
            if (IsFront(picture.Pixel(x, y)))
                widest = std::max(widest, std::atan2(std::abs(y - MiddleRow), marker - x));
    return widest * 180 / std::numbers::pi;
}
