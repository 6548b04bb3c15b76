// The picture obeys the physics: measured on the Surface's pixels alone, the fronts crowd
// ahead of a slow source and spread behind it, meet at a source as fast as the wave, and
// trail a Mach cone behind a faster one.
#include "FrontMeasure.h"
#include "Surface.h"
#include "WaveField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A whole cycle of 255 frames and 20 more: every slot has emitted, the newest front has
// radius 20, and the faded fronts that ended the first cycle are gray 254.
constexpr int Frames = 255 + 20;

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

// Every gap is 32 frames of travel, but the innermost: the front before the newest was
// emitted only 31 frames before it.
void ExpectGaps(const std::vector<int>& gaps, int everyGap, int innermostGap) {
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], i == 0 ? innermostGap : everyGap, GapTolerancePixels) << "gap " << i;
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
    ASSERT_GE(marker, 0) << "the marker's four black pixels on the middle row";
    const Edges edges = EdgesAroundSource(*surface, marker);
    ASSERT_EQ(edges.ahead.size(), 8u) << "every front of the cycle lies ahead of the source";
    ExpectGaps(Gaps(edges.ahead), 32 - v, 31 - v);
    ExpectGaps(Gaps(edges.behind), 32 + v, 31 + v);
}

INSTANTIATE_TEST_SUITE_P(Physics, Subsonic,
                         testing::Values(Speed{"v0_concentric", 0}, Speed{"v8", 8},
                                         Speed{"v16", 16}, Speed{"v24", 24}),
                         NameOf);

TEST(Sonic, LeadingEdgesMeetAtTheMarker) {
    const auto surface = Picture(32);
    const int marker = MarkerX(*surface);
    ASSERT_GE(marker, 0) << "the marker's four black pixels on the middle row";
    // The newest front is 20 frames old, so its trailing edge lies 40 pixels behind the
    // marker: every front pixel within 20 pixels of the marker is a leading edge.
    const LeadingEdges leading = LeadingEdgesNearSource(*surface, marker);
    EXPECT_GT(leading.pixels, 0);
    EXPECT_LE(leading.farthest, 3) << "a leading edge away from the marker";
}

class Supersonic : public testing::TestWithParam<Speed> {};

TEST_P(Supersonic, NoFrontAheadAndAMachCone) {
    const int v = GetParam().v;
    const auto surface = Picture(v);
    const int marker = MarkerX(*surface);
    ASSERT_GE(marker, 0) << "the marker's four black pixels on the middle row";
    if (const auto ahead = FirstFrontPixelAhead(*surface, marker))
        FAIL() << "a front ahead of the source at (" << ahead->x << ", " << ahead->y << ")";
    const double degrees = 180 / std::numbers::pi;
    EXPECT_NEAR(ConeHalfAngleDegrees(*surface, marker), std::asin(32.0 / v) * degrees,
                AngleToleranceDegrees);
}

INSTANTIATE_TEST_SUITE_P(Physics, Supersonic,
                         testing::Values(Speed{"v40", 40}, Speed{"v48", 48},
                                         Speed{"v64_twice_c", 64}),
                         NameOf);

}  // namespace
