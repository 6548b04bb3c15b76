#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint32_t ScreenWord(TColor color) {
    const std::uint32_t red = color & 0xFF;
    const std::uint32_t green = (color >> 8) & 0xFF;
    const std::uint32_t blue = (color >> 16) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

TColor ColorOfWord(std::uint32_t word) {
    const TColor red = (word >> 16) & 0xFF;
    const TColor green = (word >> 8) & 0xFF;
    const TColor blue = word & 0xFF;
    return red | green << 8 | blue << 16;
}

// The largest s with s * s <= n, for n < 2^63. The double estimate is off by at most one
// and the integer steps correct it, so the result is exact.
std::int64_t FloorSqrt(std::int64_t n) {
    auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (s * s > n) --s;
    while ((s + 1) * (s + 1) <= n) ++s;
    return s;
}

int PenWidth(const TPen& pen) {
    return std::clamp(pen.Width, 1, TCanvas::MaxPenWidth);
}

}  // namespace

void TCanvas::SetWidth(int width) { Resize(width, height_); }
void TCanvas::SetHeight(int height) { Resize(width_, height); }

void TCanvas::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(std::size_t(width_) * std::size_t(height_), ScreenWord(clBlack));
}

void TCanvas::FillSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t word) {
    x0 = std::max<std::int64_t>(x0, 0);
    x1 = std::min<std::int64_t>(x1, width_ - 1);
    if (y < 0 || y >= height_ || x0 > x1) return;
    std::fill(pixels_.begin() + y * width_ + x0, pixels_.begin() + y * width_ + x1 + 1, word);
}

void TCanvas::FillBlock(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                        std::uint32_t word) {
    y0 = std::max<std::int64_t>(y0, 0);
    y1 = std::min<std::int64_t>(y1, height_ - 1);
    for (std::int64_t y = y0; y <= y1; ++y) FillSpan(y, x0, x1, word);
}

void TCanvas::Ellipse(std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
    constexpr std::int64_t limit = std::int64_t{1} << 32;
    const std::int64_t side = right - left;
    if (Pen.Style == TPenStyle::Clear || side <= 0 || side != bottom - top || side % 2 != 0)
        return;
    if (std::max({std::abs(left), std::abs(top), std::abs(right), std::abs(bottom)}) > limit)
        return;

    // Within these bounds r < 2^31 and every square below stays under 2^63.
    const std::int64_t r = side / 2;
    const std::int64_t cx = left + r;
    const std::int64_t cy = top + r;
    const int w = PenWidth(Pen);
    const std::int64_t inner = std::max<std::int64_t>(r - w / 2, 0);
    const std::int64_t outer = r + (w - w / 2);
    const std::int64_t reach = outer - 1;  // farthest covered offset from the centre
    if (cx + reach < 0 || cx - reach >= width_) return;

    const std::uint32_t word = ScreenWord(Pen.Color);
    const std::int64_t outer2 = outer * outer;
    const std::int64_t inner2 = inner * inner;
    const std::int64_t yEnd = std::min<std::int64_t>(cy + reach, height_ - 1);
    for (std::int64_t y = std::max<std::int64_t>(cy - reach, 0); y <= yEnd; ++y) {
        const std::int64_t dy2 = (y - cy) * (y - cy);
        // Covered offsets dx along this row: inner2 <= dx^2 + dy2 < outer2.
        const std::int64_t farthest = FloorSqrt(outer2 - dy2 - 1);
        const std::int64_t nearest = inner2 > dy2 ? FloorSqrt(inner2 - dy2 - 1) + 1 : 0;
        if (nearest > farthest) continue;
        if (nearest == 0) {
            FillSpan(y, cx - farthest, cx + farthest, word);
        } else {
            FillSpan(y, cx - farthest, cx - nearest, word);
            FillSpan(y, cx + nearest, cx + farthest, word);
        }
    }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (Brush.Style == TBrushStyle::Solid)
        FillBlock(left, top, std::int64_t{right} - 1, std::int64_t{bottom} - 1,
                  ScreenWord(Brush.Color));
    if (Pen.Style == TPenStyle::Clear) return;

    const int w = PenWidth(Pen);
    const std::uint32_t word = ScreenWord(Pen.Color);
    // The first column (or row) of the band that straddles an edge.
    const auto band = [w](int edge) { return std::int64_t{edge} - w / 2; };
    const std::int64_t x0 = band(left), x1 = band(right) + w - 1;
    const std::int64_t y0 = band(top), y1 = band(bottom) + w - 1;
    FillBlock(x0, y0, x1, band(top) + w - 1, word);
    FillBlock(x0, band(bottom), x1, y1, word);
    FillBlock(x0, y0, band(left) + w - 1, y1, word);
    FillBlock(band(right), y0, x1, y1, word);
}

void TCanvas::Draw(int x, int y, const GrayPicture& picture) {
    const std::int64_t columnBegin = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t columnEnd = std::min<std::int64_t>(picture.width, std::int64_t{width_} - x);
    const std::int64_t rowEnd = std::min<std::int64_t>(picture.height, std::int64_t{height_} - y);
    for (std::int64_t row = std::max<std::int64_t>(0, -std::int64_t{y}); row < rowEnd; ++row) {
        const std::uint8_t* level = &picture.levels[row * picture.width];
        std::uint32_t* out = &pixels_[(y + row) * width_];
        for (std::int64_t column = columnBegin; column < columnEnd; ++column)
            out[x + column] = ScreenWord(Gray(level[column]));
    }
}

TColor TCanvas::Pixel(int x, int y) const {
    return ColorOfWord(pixels_[std::size_t(y) * width_ + x]);
}
