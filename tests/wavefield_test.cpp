/*
 * Runs StepFrame from a known state and compares the field's counters, centres and source position
 * with values worked out by hand. StartedField supplies that state in all but one test; CircleLog
 * takes the canvas's place where the drawing matters and NoDrawing where only the field does,
 * while the last test draws on real surfaces and compares their pixels. Speeds count in 32nds of
 * c: a front's radius grows by 1 a frame while the source moves by v / 32, so 16 means half a
 * pixel a frame.
 */
#include "WaveField.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The radius is kept as it was passed, so it is negative for a slot that still waits. The
// defaulted equality lets whole logs be compared at once.
struct Circle {
    std::int32_t x, y, radius;
    TColor color;
    bool operator==(const Circle&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Circle& c) {
    // The hex setting stays on a stream, so dec is restored for whatever is printed next.
    return out << "{" << c.x << ", " << c.y << ", r " << c.radius << ", 0x" << std::hex << c.color
               << std::dec << "}";
}

// Records the circles a frame draws instead of drawing them.
struct CircleLog {
    std::vector<Circle> calls;
    void operator()(std::int32_t x, std::int32_t y, std::int32_t radius, TColor color) {
        calls.push_back({x, y, radius, color});
    }
};

// Keeps long runs cheap, such as the 127,500 frames per speed of the drift test.
struct NoDrawing {
    void operator()(std::int32_t, std::int32_t, std::int32_t, TColor) const {}
};

struct Emission {
    int frame, slot;
    std::int32_t x;
    bool operator==(const Emission&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Emission& e) {
    return out << "{frame " << e.frame << ", slot " << e.slot << ", x " << e.x << "}";
}

// After the reset every slot's centre is 20; slot 1's counter is 0 and each later slot's is 32
// lower, down to -224 for slot 8.
WaveField StartedField() {
    WaveField field;
    field.BackgroundColor = clWhite;
    ResetWaves(field);
    return field;
}

// Runs frames at speed v and lists every emission: the slots whose counter is 0 after a frame.
std::vector<Emission> Emissions(WaveField& field, int v, int frames) {
    std::vector<Emission> emissions;
    for (int frame = 1; frame <= frames; ++frame) {
        StepFrame(field, v, NoDrawing{});
        // Slots count from 1. A counter shows 0 after one frame only, so an emission is listed
        // once; slot 1's initial 0 is not listed, as the check follows the step.
        for (int k = 1; k <= SlotCount; ++k)
            if (field.WaveRadius[k] == 0) emissions.push_back({frame, k, field.WaveX[k]});
    }
    return emissions;
}

struct FirstCycleCase {
    std::string name;
    int v;
    std::vector<std::int32_t> centres;  // of the emissions at frames 32, 64, ..., 224, 255, 287
};

class FirstEmissions : public testing::TestWithParam<FirstCycleCase> {};

TEST_P(FirstEmissions, FollowTheSlotsStagger) {
    const FirstCycleCase& c = GetParam();
    WaveField field = StartedField();
    // Slot k above 1 first emits after 32 * (k - 1) frames. Slot 1 needs 255, only 31 after slot
    // 8, and slot 2 comes round again at 32 + 255 = 287.
    const std::vector<int> frames = {32, 64, 96, 128, 160, 192, 224, 255, 287};
    const std::vector<int> slots = {2, 3, 4, 5, 6, 7, 8, 1, 2};
    std::vector<Emission> expected;
    for (std::size_t i = 0; i < frames.size(); ++i)
        expected.push_back({frames[i], slots[i], c.centres[i]});
    // Comparing the whole lists also catches an extra emission or a wrong order.
    EXPECT_EQ(Emissions(field, c.v, 287), expected);
}

// Each centre is the previous emission's plus v, even across the 31-frame gap: at half c, slot 8's
// 132 is followed by slot 1's 148.
INSTANTIATE_TEST_SUITE_P(
    Speeds, FirstEmissions,
    testing::Values(FirstCycleCase{"half_c", 16, {36, 52, 68, 84, 100, 116, 132, 148, 164}},
                    FirstCycleCase{"twice_c", 64, {84, 148, 212, 276, 340, 404, 468, 532, 596}},
                    FirstCycleCase{"at_rest", 0, {20, 20, 20, 20, 20, 20, 20, 20, 20}}),
    [](const testing::TestParamInfo<FirstCycleCase>& info) { return info.param.name; });

TEST(StepFrame, MarkerAtHalfCRoundsHalvesToEven) {
    WaveField field = StartedField();
    // Frame, SourceX and drawn marker: ties go to the even neighbour, so 20.5 gives 20 but 21.5
    // gives 22.
    const std::vector<std::tuple<int, double, std::int32_t>> afterFrame = {
        {1, 20.5, 20}, {2, 21.0, 21}, {3, 21.5, 22}, {4, 22.0, 22}, {5, 22.5, 22}};
    for (const auto& [frame, sourceX, markerX] : afterFrame) {
        CircleLog log;
        StepFrame(field, 16, log);
        EXPECT_EQ(field.SourceX, sourceX) << "frame " << frame;
        EXPECT_EQ(log.calls.back(), (Circle{markerX, 250, 2, clBlack})) << "frame " << frame;
    }
}

TEST(StepFrame, After32FramesAtHalfCSlot2HasJustEmitted) {
    WaveField field = StartedField();
    CircleLog log;
    for (int frame = 1; frame <= 32; ++frame) {
        log.calls.clear();
        StepFrame(field, 16, log);
    }
    EXPECT_EQ(field.WaveX[2], 36);
    EXPECT_EQ(field.WaveRadius[2], 0);
    EXPECT_EQ(field.WaveRadius[1], 32);
    // Thirty-two half steps from 20 would give 36.0; the emission puts the source on the new
    // centre, 36, and the frame's own step then adds 0.5.
    EXPECT_EQ(field.SourceX, 36.5);
    EXPECT_EQ(log.calls.back(), (Circle{36, 250, 2, clBlack}));
}

// The order of erasing, drawing and moving the marker in a frame that holds an emission.
TEST(StepFrame, DrawsInExactOrderInAFrameWithAnEmission) {
    WaveField field = StartedField();
    for (int frame = 1; frame < 32; ++frame) StepFrame(field, 16, NoDrawing{});
    CircleLog log;
    StepFrame(field, 16, log);
    // Each slot erases its old circle and draws the next in the grey of the old counter modulo
    // 256, so -33 gives 223. The marker is first erased at 36 because 35.5 rounds there.
    const std::vector<Circle> expected = {
        {20, 250, 31, clWhite},   {20, 250, 32, Gray(31)},    // slot 1 grows
        {20, 250, -1, clWhite},   {20, 250, 0, Gray(255)},    // slot 2 reaches 0 ...
        {36, 250, 2, clWhite},    {36, 250, 2, clBlack},      // ... and emits at 20 + 16
        {20, 250, -33, clWhite},  {20, 250, -32, Gray(223)},  // slots 3 to 8 still wait
        {20, 250, -65, clWhite},  {20, 250, -64, Gray(191)},
        {20, 250, -97, clWhite},  {20, 250, -96, Gray(159)},
        {20, 250, -129, clWhite}, {20, 250, -128, Gray(127)},
        {20, 250, -161, clWhite}, {20, 250, -160, Gray(95)},
        {20, 250, -193, clWhite}, {20, 250, -192, Gray(63)},
        {36, 250, 2, clWhite},    {36, 250, 2, clBlack},  // the marker moves to 36.5
    };
    EXPECT_EQ(log.calls, expected);
}

TEST(StepFrame, CounterOf254DrawsTheLastFrontAndEmitsInTheSameFrame) {
    WaveField field = StartedField();
    for (int frame = 1; frame < 255; ++frame) StepFrame(field, 16, NoDrawing{});
    ASSERT_EQ(field.WaveRadius[1], 254);
    CircleLog log;
    StepFrame(field, 16, log);
    // Stops the test before the four indexed reads below could run past the log.
    ASSERT_GE(log.calls.size(), 4u);
    EXPECT_EQ(log.calls[0], (Circle{20, 250, 254, clWhite}));
    EXPECT_EQ(log.calls[1], (Circle{20, 250, 255, Gray(254)}));
    EXPECT_EQ(log.calls[2], (Circle{148, 250, 2, clWhite}));  // the marker at 147.5 rounds to 148
    EXPECT_EQ(log.calls[3], (Circle{148, 250, 2, clBlack}));
    // The counter reaches 255, draws that radius and returns to 0 within the frame, so 255 never
    // remains afterwards; the colour stays that of the last front.
    EXPECT_EQ(field.WaveRadius[1], 0);
    EXPECT_EQ(field.WaveColor[1], Gray(254));
    EXPECT_EQ(field.WaveX[1], 148);
}

TEST(StepFrame, AllZeroFieldEmitsEverySlotAtFrame255) {
    WaveField field;  // as at program start, before any reset
    field.BackgroundColor = clWhite;
    const int v = 10;
    std::vector<Emission> expected;
    // Without the stagger all counters run together, and the slots emit in index order within one
    // frame, each v past the one before: 10, 20, up to 80.
    for (int k = 1; k <= SlotCount; ++k) expected.push_back({255, k, k * v});
    EXPECT_EQ(Emissions(field, v, 255), expected);
}

// Counting the emissions of all slots together, the n-th front starts at 20 + n * v.
TEST(StepFrame, CentresDoNotDriftOverThousandsOfEmissions) {
    for (int v : {1, 16, 37, 64}) {
        WaveField field = StartedField();
        // Each slot emits once in 255 frames and no two share a frame, so the list is in time
        // order.
        const std::vector<Emission> emissions = Emissions(field, v, 255 * 500);
        ASSERT_EQ(emissions.size(), 500u * SlotCount) << "v = " << v;
        for (std::size_t n = 1; n <= emissions.size(); ++n)
            ASSERT_EQ(emissions[n - 1].x, 20 + std::int32_t(n) * v) << "v = " << v << ", n = " << n;
    }
}

TEST(StepFrame, CentresWrapAroundInsteadOfOverflowing) {
    WaveField field = StartedField();
    // All centres and the source start 10 below the limit, so the first emission, 64 further on,
    // already wraps, to INT32_MIN + 53.
    for (int k = 1; k <= SlotCount; ++k) field.WaveX[k] = INT32_MAX - 10;
    field.SourceX = INT32_MAX - 10;
    Emissions(field, 64, 255 * 2);  // many emissions past the largest 32-bit centre
    EXPECT_LT(field.WaveX[1], 0);
}

// The same frames at the same speeds give the same pixels, bit for bit.
TEST(StepFrame, IsDeterministic) {
    auto run = [] {
        WaveField field = StartedField();
        auto surface = CreateSurface();
        ClearSurface(*surface);
        // Integer division holds each speed for 50 frames: 0 at first, then 5 more each time up to
        // 60, and 0 again from frame 650.
        for (int frame = 1; frame <= 700; ++frame)
            StepFrame(field, (frame / 50) * 5 % 65, *surface);
        return std::make_pair(field, std::move(surface));
    };
    const auto [field1, surface1] = run();
    const auto [field2, surface2] = run();
    EXPECT_EQ(field1.WaveX, field2.WaveX);
    EXPECT_EQ(field1.WaveRadius, field2.WaveRadius);
    EXPECT_EQ(field1.SourceX, field2.SourceX);
    // Only the first range has an end; the second is as long because both surfaces come from
    // CreateSurface.
    EXPECT_TRUE(std::equal(surface1->Bits(),
                           surface1->Bits() + std::size_t{SurfaceWidth} * SurfaceHeight,
                           surface2->Bits()));
}

}  // namespace
