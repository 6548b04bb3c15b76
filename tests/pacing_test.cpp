#include "Pacing.h"

#include <gtest/gtest.h>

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

}  // namespace
