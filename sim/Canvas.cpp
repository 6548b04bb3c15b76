#include "Canvas.h"

#include <algorithm>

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

// The largest s with s * s <= n, for 0 <= n < 2^63, digit by digit in base 4.
std::int64_t FloorSqrt(std::int64_t n) {
    std::int64_t root = 0;
    for (std::int64_t bit = std::int64_t{1} << 62; bit > 0; bit >>= 2) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

// The largest s <= edge with s * s < bound (bound > 0), where edge is that value for the
// row before. Along a circle of screen size the edge moves a step or two a row; a circle
// far larger than the bitmap can jump further, and then the square root is taken instead.
std::int64_t EdgeInside(std::int64_t edge, std::int64_t bound) {
    for (int step = 0; edge * edge >= bound; --edge)
        if (++step == 4) return FloorSqrt(bound - 1);
    return edge;
}

int PenWidth(const TPen& pen) { return std::clamp(pen.Width, 1, TCanvas::MaxPenWidth); }

}  // namespace

void TCanvas::SetWidth(int width) { Resize(width, height_); }
void TCanvas::SetHeight(int height) { Resize(width_, height); }

void TCanvas::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(std::size_t(width_) * std::size_t(height_), ScreenWord(clBlack));
}

inline void TCanvas::FillSpan(std::int64_t y, std::int64_t x0, std::int64_t x1,
                              std::uint32_t word) {
    x0 = std::max<std::int64_t>(x0, 0);
    x1 = std::min<std::int64_t>(x1, width_ - 1);
    if (y < 0 || y >= height_ || x0 > x1) return;
    std::uint32_t* row = pixels_.data() + y * width_;
    std::fill(row + x0, row + x1 + 1, word);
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
    if (Pen.Style == TPenStyle::Clear || side <= 0 || side != bottom - top || side % 2 != 0) return;
    if (side > limit ||
        std::max({std::abs(left), std::abs(top), std::abs(right), std::abs(bottom)}) > limit)
        return;

    // Within these bounds r <= 2^31 and every square below stays under 2^63.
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
    // The visible rows lie at vertical offsets dyFirst to dyLast above or below the centre.
    const std::int64_t firstRow = std::max<std::int64_t>(cy - reach, 0);
    const std::int64_t lastRow = std::min<std::int64_t>(cy + reach, height_ - 1);
    if (firstRow > lastRow) return;
    const std::int64_t dyFirst = cy < firstRow ? firstRow - cy : (cy > lastRow ? cy - lastRow : 0);
    const std::int64_t dyLast = std::max(cy - firstRow, lastRow - cy);

    // A row at offset dy covers the offsets dx with inner2 <= dx^2 + dy^2 < outer2, which
    // run from nearest to farthest on either side of the centre. Both edges only move
    // inwards as dy grows, so each row starts from the edges of the one before.
    std::int64_t farthest = outer - 1;
    std::int64_t insideInner = inner - 1;  // the largest dx with dx^2 + dy^2 < inner2
    for (std::int64_t dy = dyFirst; dy <= dyLast; ++dy) {
        const std::int64_t dy2 = dy * dy;
        farthest = EdgeInside(farthest, outer2 - dy2);
        std::int64_t nearest = 0;
        if (inner2 > dy2) {
            insideInner = EdgeInside(insideInner, inner2 - dy2);
            nearest = insideInner + 1;
        }
        if (nearest > farthest) continue;
        for (const std::int64_t y : {cy - dy, cy + dy}) {
            if (nearest == 0) {
                FillSpan(y, cx - farthest, cx + farthest, word);
            } else {
                FillSpan(y, cx - farthest, cx - nearest, word);
                FillSpan(y, cx + nearest, cx + farthest, word);
            }
            if (dy == 0) break;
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
