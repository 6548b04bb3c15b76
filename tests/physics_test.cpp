// The picture obeys the physics: measured on the Surface's pixels alone, the fronts crowd
// ahead of a slow source and spread behind it, meet at a source as fast as the wave, and
// trail a Mach cone behind a faster one.
#include "Surface.h"
#include "WaveField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int MiddleRow = SurfaceHeight / 2;
// A whole cycle of 255 frames and 20 more: every slot has emitted, the newest front has
// radius 20, and the faded fronts that ended the first cycle are gray 254.
constexpr int Frames = 255 + 20;
constexpr TColor Faded = Gray(254);

// The Surface after the given frames at speed v from ResetWaves, as Start begins it.
std::unique_ptr<TCanvas> Picture(int v) {
    WaveField field;
    field.BackgroundColor = clWhite;
    ResetWaves(field);
    auto surface = CreateSurface();
    ClearSurface(*surface);
    for (int frame = 0; frame < Frames; ++frame) StepFrame(field, v, *surface);
    return surface;
}

// A pixel of a moving front: neither background, nor a faded front, nor the black marker.
// No front is black here, since none has radius 1 in the frame measured.
bool IsFront(TColor color) { return color != clWhite && color != Faded && color != clBlack; }

// The marker's column: the middle of its black pixels on the middle row (a ring of radius 2
// covers two pixels either side of its centre).
int MarkerX(const TCanvas& surface) {
    std::vector<int> black;
    for (int x = 0; x < surface.Width(); ++x)
        if (surface.Pixel(x, MiddleRow) == clBlack) black.push_back(x);
    EXPECT_EQ(black.size(), 4u);
    return black.empty() ? -1 : (black.front() + black.back()) / 2;
}

// A front where it crosses the middle row: a run of pixels of one gray.
struct Crossing {
    int first, last;
};

// The crossings on the middle row that lie wholly on the Surface, left to right.
std::vector<Crossing> Crossings(const TCanvas& surface) {
    std::vector<Crossing> crossings;
    for (int x = 0; x < surface.Width(); ++x) {
        const TColor color = surface.Pixel(x, MiddleRow);
        if (!IsFront(color)) continue;
        const int first = x;
        while (x + 1 < surface.Width() && surface.Pixel(x + 1, MiddleRow) == color) ++x;
        if (first > 0 && x < surface.Width() - 1) crossings.push_back({first, x});
    }
    return crossings;
}

// Differences of successive values, innermost (nearest the source) first.
std::vector<int> Gaps(const std::vector<int>& edgesFromSource) {
    std::vector<int> gaps;
    for (size_t i = 1; i < edgesFromSource.size(); ++i)
        gaps.push_back(std::abs(edgesFromSource[i] - edgesFromSource[i - 1]));
    return gaps;
}

// Every gap is 32 frames of travel, but the innermost: the front before the newest was
// emitted only 31 frames before it.
void ExpectGaps(const std::vector<int>& gaps, int everyGap, int innermostGap) {
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], i == 0 ? innermostGap : everyGap, 1) << "gap " << i;
}

struct Speed {
    const char* name;
    int v;
};

std::string NameOf(const testing::TestParamInfo<Speed>& info) { return info.param.name; }

class Subsonic : public testing::TestWithParam<Speed> {};

TEST_P(Subsonic, FrontsCrowdAheadAndSpreadBehind) {
    const int v = GetParam().v;
    const auto surface = Picture(v);
    const int marker = MarkerX(*surface);
    std::vector<int> ahead, behind;  // leading and trailing edges, nearest the source first
    for (const Crossing& c : Crossings(*surface)) {
        if (c.first > marker) ahead.push_back(c.last);
        if (c.last < marker) behind.insert(behind.begin(), c.first);
    }
    ASSERT_EQ(ahead.size(), 8u) << "every front of the cycle lies ahead of the source";
    ExpectGaps(Gaps(ahead), 32 - v, 31 - v);
    ExpectGaps(Gaps(behind), 32 + v, 31 + v);
}

INSTANTIATE_TEST_SUITE_P(Physics, Subsonic,
                         testing::Values(Speed{"v0_concentric", 0}, Speed{"v8", 8},
                                         Speed{"v16", 16}, Speed{"v24", 24}),
                         NameOf);

TEST(Sonic, LeadingEdgesMeetAtTheMarker) {
    const auto surface = Picture(32);
    const int marker = MarkerX(*surface);
    // On the middle row the marker covers the leading edges, so look a few rows either side
    // too. The newest front is 20 frames old, so its trailing edge lies 40 pixels behind
    // the marker: every front pixel within 20 pixels of the marker is a leading edge.
    int leadingPixels = 0;
    for (int y = MiddleRow - 3; y <= MiddleRow + 3; ++y)
        for (int x = marker - 20; x < surface->Width(); ++x) {
            if (!IsFront(surface->Pixel(x, y))) continue;
            EXPECT_LE(std::abs(x - marker), 3) << "a leading edge at (" << x << ", " << y << ")";
            ++leadingPixels;
        }
    EXPECT_GT(leadingPixels, 0);
}

class Supersonic : public testing::TestWithParam<Speed> {};

TEST_P(Supersonic, NoFrontAheadAndAMachCone) {
    const int v = GetParam().v;
    const auto surface = Picture(v);
    const int marker = MarkerX(*surface);
    // The cone's half-angle is the widest angle, seen from the marker, at which a front
    // pixel lies off the line of travel behind it.
    double widest = 0;
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) {
            if (!IsFront(surface->Pixel(x, y))) continue;
            ASSERT_LT(x, marker) << "a front ahead of the source at (" << x << ", " << y << ")";
            widest = std::max(widest, std::atan2(std::abs(y - MiddleRow), marker - x));
        }
    const double degrees = 180 / std::numbers::pi;
    EXPECT_NEAR(widest * degrees, std::asin(32.0 / v) * degrees, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Physics, Supersonic,
                         testing::Values(Speed{"v40", 40}, Speed{"v48", 48},
                                         Speed{"v64_twice_c", 64}),
                         NameOf);

}  // namespace
