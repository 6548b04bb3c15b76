#include "Pacing.h"
#include "PassLoop.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Passes per frame for every position of the simulation-speed slider, by ranges.
struct PaceRange {
    int first, last, passes;
};
constexpr PaceRange paceTable[] = {
    {0, 1, 28},   {2, 2, 27},   {3, 4, 26},   {5, 6, 25},   {7, 8, 24},
    {9, 10, 23},  {11, 12, 22}, {13, 14, 21}, {15, 17, 20}, {18, 19, 19},
    {20, 22, 18}, {23, 24, 17}, {25, 27, 16}, {28, 30, 15}, {31, 33, 14},
    {34, 37, 13}, {38, 40, 12}, {41, 44, 11}, {45, 48, 10}, {49, 50, 9},
};

TEST(Pacing, PassesPerFrameForEveryPosition) {
    for (const PaceRange& range : paceTable)
        for (int position = range.first; position <= range.last; ++position)
            EXPECT_EQ(PassesPerFrame(position), range.passes) << "position " << position;
}

// A pacer run over many frames keeps the same interval: the first frame of a loop
// and every later one.
TEST(Pacing, EveryFrameTakesTheSameNumberOfPasses) {
    for (int position : {0, 25, 50}) {
        FramePacer pacer;
        int sinceFrame = 0;
        for (int frame = 0; frame < 200; ++frame) {
            do {
                pacer.BeginPass();
                ++sinceFrame;
            } while (!pacer.FrameDue(position));
            pacer.FrameDone();
            ASSERT_EQ(sinceFrame, PassesPerFrame(position)) << "position " << position;
            sinceFrame = 0;
        }
    }
}

TEST(Pacing, RestartCountsThePassUnderWayAsTheFirst) {
    FramePacer pacer;
    for (int pass = 0; pass < 10; ++pass) pacer.BeginPass();
    pacer.Restart();
    int passes = 1;
    while (!pacer.FrameDue(25)) {
        pacer.BeginPass();
        ++passes;
    }
    EXPECT_EQ(passes, PassesPerFrame(25));
}

// The passes a clock gives for refreshes at the given times after its start, in ms.
struct ClockCase {
    const char* name;
    std::vector<double> refreshesMs;
    std::vector<int> passes;
};
const ClockCase clockCases[] = {
    {"a pass a millisecond", {16, 32, 48}, {16, 16, 16}},
    {"fractions carried over", {0.25, 0.5, 1.25, 2.5}, {0, 0, 1, 1}},
    {"a refresh every 16.5 ms", {16.5, 33, 49.5, 66}, {16, 17, 16, 17}},
    {"a gap over 100 ms is not made up", {16, 1016, 1032}, {16, 100, 16}},
    {"exactly 100 ms is", {100}, {100}},
    {"a clock that goes back gives none", {50, 40, 60}, {50, 0, 10}},
};

TEST(PassClock, TurnsMillisecondsIntoDuePasses) {
    for (const ClockCase& row : clockCases) {
        PassClock clock;
        clock.Start(1000);
        std::vector<int> passes;
        for (double at : row.refreshesMs) passes.push_back(clock.DuePasses(1000 + at));
        EXPECT_EQ(passes, row.passes) << row.name;
    }
}

TEST(PassClock, StartForgetsTheFractionLeftOver) {
    PassClock clock;
    clock.Start(0);
    EXPECT_EQ(clock.DuePasses(0.9), 0);
    clock.Start(10);
    EXPECT_EQ(clock.DuePasses(10.5), 0);
}

// A second of wall time at each position gives 1000 / PassesPerFrame frames, however the
// refreshes divide it.
TEST(RunPasses, FramesASecondFollowThePassesPerFrame) {
    for (const int position : {0, 25, 50})
        for (const double refreshMs : {1.0, 16.7, 40.0}) {
            WaveField field;
            ResetWaves(field);
            auto surface = CreateSurface();
            FramePacer pacer;
            PassClock clock;
            clock.Start(0);
            int frames = 0;
            for (double now = 0; now < 1000;) {
                now = std::min(now + refreshMs, 1000.0);
                frames += RunPasses(clock.DuePasses(now), pacer, field, position, 16, *surface);
            }
            const int framesDue = 1000 / PassesPerFrame(position);  // whole frames in a second
            EXPECT_NEAR(frames, framesDue, 1)
                << "position " << position << ", a refresh every " << refreshMs << " ms";
            EXPECT_EQ(field.WaveRadius[1], frames);
        }
}

// The passes of one refresh are those of the window's old loop run one after the other: a
// frame on every PassesPerFrame-th, the first of a loop a whole interval after its start.
TEST(RunPasses, FramesComeOnTheSamePassesInBatchesAsOneByOne) {
    WaveField batched, single;
    ResetWaves(batched);
    ResetWaves(single);
    auto surface = CreateSurface();
    FramePacer batchPacer, singlePacer;
    std::vector<int> batchFrames, singleFrames;
    int pass = 0;
    for (const int batch : {3, 13, 1, 40, 7, 0, 26}) {
        batchFrames.push_back(RunPasses(batch, batchPacer, batched, 25, 16, *surface));
        int frames = 0;
        for (int one = 0; one < batch; ++one, ++pass)
            frames += RunPasses(1, singlePacer, single, 25, 16, *surface);
        singleFrames.push_back(frames);
    }
    EXPECT_EQ(batchFrames, (std::vector<int>{0, 1, 0, 2, 1, 0, 1}));
    EXPECT_EQ(batchFrames, singleFrames);
    EXPECT_EQ(batched.WaveRadius[1], single.WaveRadius[1]);
    EXPECT_EQ(pass, 90);
}

}  // namespace
