#pragma once

#include "Color.h"
#include "GrayPicture.h"

#include <cstdint>
#include <vector>

enum class TPenStyle { Solid, Clear };
enum class TPenMode { Copy };  // the pen's colour replaces the pixels it covers
enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // pixels; drawn as at least 1 and at most MaxPenWidth
    TPenStyle Style = TPenStyle::Solid;
    TPenMode Mode = TPenMode::Copy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

// An off-screen RGB bitmap with the pen and brush that draw on it.
// Coordinates are pixels from the top-left corner, x to the right and y downwards;
// whatever falls outside the bitmap is clipped. Pixels are kept as 0xffRRGGBB words,
// row after row, the layout a screen takes without converting them.
class TCanvas {
public:
    static constexpr int MaxPenWidth = 255;

    TPen Pen;
    TBrush Brush;

    // Resize; every pixel of the resized bitmap is black.
    void SetWidth(int width);
    void SetHeight(int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Outlines, with the pen, the circle inscribed in a square bounding rectangle of even
    // side 2r: the pixels at distance d from its centre with
    // (r - w/2)^2 <= d^2 < (r + w - w/2)^2 for pen width w. The same call always covers the
    // same pixels. An empty rectangle, one that is not such a square, or one that reaches
    // beyond +-2^32 draws nothing; any circle of 32-bit centre and radius fits.
    void Ellipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    // Fills the pixels with left <= x < right and top <= y < bottom with the brush, then
    // outlines the rectangle's edges with the pen, straddling them: an edge at x covers the
    // columns x - w/2 to x - w/2 + w - 1.
    void Rectangle(int left, int top, int right, int bottom);

    // Copies the picture with its top-left corner at (x, y).
    void Draw(int x, int y, const GrayPicture& picture);

    // The colour of a pixel inside the bitmap.
    TColor Pixel(int x, int y) const;

    // The pixels as 0xffRRGGBB words, Width() to a row.
    const std::uint32_t* Bits() const { return pixels_.data(); }

private:
    void Resize(int width, int height);
    // Fills pixels x0..x1 of row y (both included) after clipping them to the bitmap.
    void FillSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t word);
    void FillBlock(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   std::uint32_t word);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};
