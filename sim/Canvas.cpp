#include "Canvas.h"

#include "Inlining.h"

#include <algorithm>
#include <cstring>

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

// The largest s with s * s <= n, for 0 <= n < 2^63, digit by digit in base 4. Only the
// first row of a circle cut by the top or bottom and rare jumps need it: kept one call.
NEVER_INLINE std::int64_t FloorSqrt(std::int64_t n) {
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

// One edge of a circle's rows: the largest dx >= 0 with dx^2 + dy^2 < radius^2, row after
// row from a first row dy < radius on, for rows with dy < radius. It keeps the slack
// radius^2 - dy^2 - dx^2 (> 0), so that a row costs a few additions. Its functions are
// inlined into the drawing loop, so that the state stays in registers (Inlining.h).
class CircleEdge {
public:
    CircleEdge(std::int64_t radius, std::int64_t firstDy)
        : radius_(radius), square_(radius * radius) {
        Fit(firstDy);
        // Undo the next row's part, so that Next() gives the first row.
        dy_ = firstDy - 1;
        slack_ += 2 * dy_ + 1;
    }

    // The edge of the next row: the first on the first call.
    ALWAYS_INLINE std::int64_t Next() {
        slack_ -= 2 * dy_ + 1;
        ++dy_;
        // Along a circle of screen size the edge moves no step or one a row, taken without
        // a branch; the steep stretch near the top and bottom takes more.
        const bool step = slack_ <= 0;
        slack_ += step ? 2 * edge_ - 1 : 0;
        edge_ -= step;
        if (slack_ <= 0) StepFurther();
        return edge_;
    }

private:
    ALWAYS_INLINE void Fit(std::int64_t dy) {
        const std::int64_t bound = square_ - dy * dy;
        // On the centre row, the usual first row, the edge is radius - 1.
        edge_ = dy == 0 ? radius_ - 1 : FloorSqrt(bound - 1);
        slack_ = bound - edge_ * edge_;
    }

    // A few steps more, or for a jump further (a circle far larger than the bitmap) the
    // square root.
    ALWAYS_INLINE void StepFurther() {
        for (int step = 0; step < 8; ++step) {
            slack_ += 2 * edge_ - 1;
            --edge_;
            if (slack_ > 0) return;
        }
        Fit(dy_);
    }

    std::int64_t radius_, square_, dy_ = 0, edge_ = 0, slack_ = 0;
};

// Pixels x0 to x1 of a row set to word, two in each store: WebAssembly without SIMD stores
// at most 8 bytes at a time, and a span of a front is a few pixels long.
ALWAYS_INLINE void FillPixels(std::uint32_t* row, std::int64_t x0, std::int64_t x1,
                              std::uint32_t word) {
    const std::uint64_t pair = std::uint64_t{word} << 32 | word;
    std::int64_t x = x0;
    for (; x < x1; x += 2) std::memcpy(row + x, &pair, sizeof pair);
    if (x == x1) row[x] = word;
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
    // The ring: the offsets (dx, dy) from the centre with inner^2 <= dx^2 + dy^2 < outer^2.
    const std::int64_t inner = std::max<std::int64_t>(r - w / 2, 0);
    const std::int64_t outer = r + (w - w / 2);
    const std::int64_t reach = outer - 1;
    const std::int64_t firstRow = std::max<std::int64_t>(cy - reach, 0);
    const std::int64_t lastRow = std::min<std::int64_t>(cy + reach, height_ - 1);
    if (cx + reach < 0 || cx - reach >= width_ || firstRow > lastRow) return;

    // Rows cy - dy and cy + dy cover the same columns; dy runs over the offsets of the
    // visible rows. Each span is clipped once and stored in both rows.
    const std::int64_t dyFirst = std::max({firstRow - cy, cy - lastRow, std::int64_t{0}});
    const std::int64_t dyLast = std::max(cy - firstRow, lastRow - cy);
    const std::uint32_t word = ScreenWord(Pen.Color);
    const std::int64_t width = width_;
    std::uint32_t* const pixels = pixels_.data();
    const auto fillRows = [&](std::int64_t dy, std::int64_t x0, std::int64_t x1) {
        x0 = std::max<std::int64_t>(x0, 0);
        x1 = std::min<std::int64_t>(x1, width - 1);
        if (cy - dy >= firstRow) FillPixels(pixels + (cy - dy) * width, x0, x1, word);
        if (dy > 0 && cy + dy <= lastRow) FillPixels(pixels + (cy + dy) * width, x0, x1, word);
    };

    // Rows that pass the hole cover dx from the hole's edge to the outer edge on either
    // side; the rows past it, one span across the centre.
    CircleEdge outside(outer, dyFirst);
    std::int64_t dy = dyFirst;
    if (dy < inner) {
        CircleEdge hole(inner, dy);
        for (const std::int64_t end = std::min(inner, dyLast + 1); dy < end; ++dy) {
            const std::int64_t far = outside.Next(), near = hole.Next() + 1;
            fillRows(dy, cx - far, cx - near);
            fillRows(dy, cx + near, cx + far);
        }
    }
    for (; dy <= dyLast; ++dy) {
        const std::int64_t far = outside.Next();
        fillRows(dy, cx - far, cx + far);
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
