#include "Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr TColor clMarked = Gray(77);

// Whether the 2-pixel ring of radius r around (cx, cy) covers (px, py), worked out in
// 128 bits so that the reference itself cannot overflow.
bool RingCovers(std::int64_t cx, std::int64_t cy, std::int64_t r, int px, int py) {
    const __int128 dx = px - cx, dy = py - cy;
    const __int128 d2 = dx * dx + dy * dy;
    const __int128 inner = r - 1, outer = r + 1;
    return inner * inner <= d2 && d2 < outer * outer;
}

std::unique_ptr<TCanvas> WhiteSurface() {
    auto surface = CreateSurface();
    ClearSurface(*surface);
    return surface;
}

struct CircleCase {
    std::string name;
    std::int32_t x, y, radius;
    std::int64_t ringRadius;  // the ring expected on screen; 0 for none
};

void PrintTo(const CircleCase& c, std::ostream* out) {
    *out << c.name << " (" << c.x << ", " << c.y << ", r " << c.radius << ")";
}

class DrawCircleRing : public testing::TestWithParam<CircleCase> {};

// Every pixel of the Surface is marked exactly when the ring rule covers it.
TEST_P(DrawCircleRing, CoversExactlyTheRing) {
    const CircleCase& c = GetParam();
    auto surface = WhiteSurface();
    DrawCircle(*surface, c.x, c.y, c.radius, clMarked);
    int marked = 0;
    for (int py = 0; py < SurfaceHeight; ++py)
        for (int px = 0; px < SurfaceWidth; ++px) {
            const bool expected = c.ringRadius > 0 && RingCovers(c.x, c.y, c.ringRadius, px, py);
            const TColor pixel = surface->Pixel(px, py);
            ASSERT_EQ(pixel, expected ? clMarked : clWhite) << "at (" << px << ", " << py << ")";
            marked += pixel == clMarked;
        }
    if (c.name.starts_with("visible")) {
        EXPECT_GT(marked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Circles, DrawCircleRing,
    testing::Values(
        CircleCase{"visible_front", 500, 250, 100, 100},
        CircleCase{"visible_largest_front", 300, 250, 255, 255},
        CircleCase{"visible_marker", 20, 250, 2, 2}, CircleCase{"visible_radius_1", 20, 250, 1, 1},
        CircleCase{"visible_negative_radius_is_radius_1", 20, 250, -32, 1},
        CircleCase{"visible_at_origin", 0, 0, 30, 30},
        CircleCase{"visible_centre_past_right_edge", 1100, 250, 255, 255},
        CircleCase{"visible_centre_above_top", 400, -200, 255, 255},
        CircleCase{"visible_huge_from_far_left", INT_MIN + 600, 250, INT_MAX, INT_MAX},
        CircleCase{"visible_huge_from_far_right", INT_MAX, 250, INT_MAX, INT_MAX},
        CircleCase{"visible_huge_from_far_below", 500, INT_MAX, INT_MAX - 100, INT_MAX - 100},
        CircleCase{"zero_radius", 500, 250, 0, 0}, CircleCase{"far_left", INT_MIN, 250, 255, 255},
        CircleCase{"far_corner_huge", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        CircleCase{"far_corner_negative_radius", INT_MAX, INT_MIN, INT_MIN, 1},
        CircleCase{"huge_ring_around_surface", 500, 250, INT_MAX, INT_MAX},
        CircleCase{"just_past_right_edge", 1000 + 256, 250, 255, 255}),
    [](const testing::TestParamInfo<CircleCase>& info) { return info.param.name; });

TEST(ClearSurface, WhitensEveryPixelIncludingRowAndColumnZero) {
    auto surface = CreateSurface();  // starts black
    ASSERT_EQ(surface->Pixel(0, 0), clBlack);
    ClearSurface(*surface);
    for (int py = 0; py < SurfaceHeight; ++py) {
        for (int px = 0; px < SurfaceWidth; ++px)
            ASSERT_EQ(surface->Pixel(px, py), clWhite) << "at (" << px << ", " << py << ")";
    }
    EXPECT_EQ(surface->Brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(surface->Brush.Color, clWhite);
}

// Erasing a circle by drawing it again in white restores what was there before it, while
// circles drawn across it in between lose only the pixels where they cross it.
TEST(DrawCircle, RedrawingInWhiteErasesExactly) {
    auto surface = WhiteSurface();
    DrawCircle(*surface, 300, 250, 120, Gray(100));
    auto before = std::make_unique<TCanvas>(*surface);

    DrawCircle(*surface, 380, 230, 90, clBlack);   // the circle that is erased again
    DrawCircle(*surface, 450, 260, 70, Gray(50));  // drawn across it
    DrawCircle(*surface, 380, 230, 90, clWhite);

    DrawCircle(*before, 450, 260, 70, Gray(50));
    int crossing = 0;
    for (int py = 0; py < SurfaceHeight; ++py)
        for (int px = 0; px < SurfaceWidth; ++px) {
            const bool erased = RingCovers(380, 230, 90, px, py);
            const TColor expected = erased ? clWhite : before->Pixel(px, py);
            ASSERT_EQ(surface->Pixel(px, py), expected) << "at (" << px << ", " << py << ")";
            crossing += erased && before->Pixel(px, py) != clWhite;
        }
    EXPECT_GT(crossing, 0) << "the other circles must cross the erased one";
}

TEST(Canvas, RectangleFillsInsideAndStraddlesItsEdgesWithThePen) {
    TCanvas canvas;
    canvas.SetHeight(30);
    canvas.SetWidth(30);
    canvas.Pen.Width = 2;
    canvas.Pen.Color = Gray(30);
    canvas.Brush.Color = Gray(128);
    canvas.Rectangle(10, 12, 20, 22);
    constexpr TColor pen = Gray(30), brush = Gray(128), untouched = clBlack;
    struct Probe {
        int x, y;
        TColor color;
    };
    const Probe probes[] = {
        {8, 15, untouched},  {9, 15, pen},  {10, 15, pen}, {11, 15, brush},
        {18, 15, brush},     {19, 15, pen}, {20, 15, pen}, {21, 15, untouched},
        {15, 10, untouched}, {15, 11, pen}, {15, 12, pen}, {15, 13, brush},
        {15, 20, brush},     {15, 21, pen}, {15, 22, pen}, {15, 23, untouched},
        {9, 11, pen},        {20, 22, pen},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
}

TEST(Canvas, DrawCopiesGrayPictureClippedAtTheEdges) {
    TCanvas canvas;
    canvas.SetHeight(4);
    canvas.SetWidth(4);
    GrayPicture picture(3, 2, 0);
    picture.levels = {10, 20, 30, 40, 50, 60};
    canvas.Draw(-1, 3, picture);  // only 20 and 30 of the top row land, on row 3
    EXPECT_EQ(canvas.Pixel(0, 3), Gray(20));
    EXPECT_EQ(canvas.Pixel(1, 3), Gray(30));
    EXPECT_EQ(canvas.Pixel(2, 3), clBlack);
    EXPECT_EQ(canvas.Pixel(0, 2), clBlack);
    canvas.Draw(INT_MIN, INT_MAX, picture);  // entirely outside
    canvas.Draw(2, 0, picture);
    EXPECT_EQ(canvas.Pixel(2, 0), Gray(10));
    EXPECT_EQ(canvas.Pixel(3, 1), Gray(50));
}

// The first pixel of a small canvas where Ellipse(cx - r, cy - r, cx + r, cy + r) with pen
// width w differs from the ring rule worked out pixel by pixel, or "" where none does.
std::string RingMismatch(std::int64_t cx, std::int64_t cy, std::int64_t r, int w) {
    TCanvas canvas;
    canvas.SetHeight(13);
    canvas.SetWidth(21);
    canvas.Pen.Width = w;
    canvas.Pen.Color = clMarked;
    canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    const int pen = std::clamp(w, 1, TCanvas::MaxPenWidth);
    const __int128 inner = std::max<std::int64_t>(r - pen / 2, 0), outer = r + pen - pen / 2;
    for (int py = 0; py < canvas.Height(); ++py)
        for (int px = 0; px < canvas.Width(); ++px) {
            const __int128 dx = px - cx, dy = py - cy, d2 = dx * dx + dy * dy;
            const bool covered = inner * inner <= d2 && d2 < outer * outer;
            if ((canvas.Pixel(px, py) == clMarked) != covered) {
                std::ostringstream where;
                where << "centre (" << cx << ", " << cy << "), r " << r << ", pen " << w
                      << ": pixel (" << px << ", " << py << ") "
                      << (covered ? "missing" : "drawn outside the ring");
                return where.str();
            }
        }
    return "";
}

// Centres along one axis of a bitmap of the given size where a ring of this reach (its
// farthest covered offset) just misses it, touches each edge, is cut by it, or lies inside.
std::vector<std::int64_t> CentresAlong(int size, std::int64_t reach) {
    const std::int64_t last = size - 1;
    return {-reach - 1,
            -reach,
            -reach / 2,
            -1,
            0,
            1,
            last / 2,
            last - 1,
            last,
            last + 1,
            last + reach / 2,
            last + reach,
            last + reach + 1};
}

// Ellipse against the ring rule over rings clipped at every edge, from radius 1 to the
// largest, with every pen width that changes the rule's rounding (odd, even, wider than
// the circle, and out of range on either side).
TEST(Canvas, EllipseCoversTheRingRuleAtEveryClipping) {
    constexpr std::int64_t limit = std::int64_t{1} << 32;
    const std::int64_t radii[] = {1,
                                  2,
                                  3,
                                  4,
                                  5,
                                  6,
                                  7,
                                  8,
                                  10,
                                  13,
                                  16,
                                  25,
                                  40,
                                  100,
                                  255,
                                  std::int64_t{1} << 20,
                                  limit / 2 - 1,
                                  limit / 2};
    const int widths[] = {0, 1, 2, 3, 4, 5, 8, 9, 254, 255, 300};
    int drawn = 0;
    for (const std::int64_t r : radii)
        for (const int w : widths) {
            const int pen = std::clamp(w, 1, TCanvas::MaxPenWidth);
            const std::int64_t reach = r + pen - pen / 2 - 1;
            for (const std::int64_t cx : CentresAlong(21, reach))
                for (const std::int64_t cy : CentresAlong(13, reach)) {
                    // Beyond +-2^32 nothing is drawn; that has its own test.
                    if (std::max(std::abs(cx), std::abs(cy)) + r > limit) continue;
                    ASSERT_EQ(RingMismatch(cx, cy, r, w), "");
                    ++drawn;
                }
        }
    EXPECT_GT(drawn, 30000);
}

// Rectangles that are not an even square, and those that reach beyond +-2^32, draw nothing.
TEST(Canvas, EllipseOutsideItsDomainDrawsNothing) {
    constexpr std::int64_t limit = std::int64_t{1} << 32;
    struct Bounds {
        const char* name;
        std::int64_t left, top, right, bottom;
    };
    const Bounds cases[] = {
        {"empty", 5, 5, 5, 5},
        {"odd side", 2, 2, 9, 9},
        {"not square", 2, 2, 10, 12},
        {"turned round", 10, 10, 2, 2},
        {"side beyond 2^32", -limit / 2 - 1, -limit / 2 - 1, limit / 2 + 1, limit / 2 + 1},
        {"corner beyond 2^32", -limit - 2, 0, -limit + 20, 22},
    };
    for (const Bounds& c : cases) {
        TCanvas canvas;
        canvas.SetHeight(13);
        canvas.SetWidth(21);
        canvas.Pen.Color = clMarked;
        canvas.Ellipse(c.left, c.top, c.right, c.bottom);
        for (int py = 0; py < canvas.Height(); ++py)
            for (int px = 0; px < canvas.Width(); ++px)
                ASSERT_EQ(canvas.Pixel(px, py), clBlack)
                    << c.name << " at (" << px << ", " << py << ")";
    }
}

}  // namespace
