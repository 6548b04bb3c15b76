#include "AppIcon.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// How one size is drawn; lengths in pixels of that size.
struct Design {
    int size;
    int rings;         // fronts around the source
    double stroke;     // a front's width
    double speed;      // the source's speed in units of the speed of sound
    double margin;     // between the oldest front and the disk's edge
    double sourceDot;  // the source's radius
    double newest;     // the newest front's radius in steps from one front to the next
    double fade;       // how far the oldest front fades towards the disk, 0 to 1
};

// The fronts keep apart even ahead of the source, where they crowd, and the newest keeps
// clear of the source: at 16 pixels two strong fronts around the source, at 24 and 32
// three; the larger sizes afford more fronts, thinner relative to the icon, a faster
// source and older fronts fainter. From 128 pixels on the design grows with the size.
constexpr std::array<Design, AppIconSizes.size()> Designs = {{
    {16, 2, 1.0, 0.15, 1.5, 1.0, 1.25, 0.0},
    {24, 3, 1.3, 0.25, 1.3, 1.3, 1.3, 0.1},
    {32, 3, 1.7, 0.3, 1.6, 1.7, 1.4, 0.15},
    {48, 4, 2.0, 0.3, 2.4, 2.4, 1.5, 0.25},
    {64, 4, 2.5, 0.35, 3.0, 3.0, 1.5, 0.3},
    {128, 5, 4.0, 0.4, 6.0, 5.5, 1.6, 0.35},
    {180, 5, 5.3, 0.42, 8.5, 7.5, 1.6, 0.38},
    {192, 5, 5.5, 0.43, 9.0, 8.0, 1.6, 0.38},
    {256, 5, 7.0, 0.45, 12.0, 10.0, 1.6, 0.4},
    {512, 5, 14.0, 0.45, 24.0, 20.0, 1.6, 0.4},
}};

// The drawing's side before it is averaged down, and the fewest subpixels along a pixel's
// side, so that the largest sizes keep smooth edges too.
constexpr int Subpixels = 512;
constexpr int MinimumSubpixelsPerPixel = 2;

// Colours as TColor, 0x00BBGGRR.
constexpr TColor DiskColor = 0x8A4E1C;    // a deep blue
constexpr TColor FrontColor = 0xFFF8F0;   // almost white
constexpr TColor SourceColor = 0x2D8CFF;  // orange

// Covers the pixels at distances inner <= d < outer from (cx, cy), in bands no wider than
// the widest pen.
void FillBand(TCanvas& canvas, std::int64_t cx, std::int64_t cy, std::int64_t inner,
              std::int64_t outer, TColor color) {
    canvas.Pen.Color = color;
    constexpr std::int64_t widest = TCanvas::MaxPenWidth - 1;
    for (std::int64_t from = std::max<std::int64_t>(inner, 0); from < outer; from += widest) {
        const std::int64_t width = std::min(widest, outer - from);
        // A pen of width w on radius r covers r - w/2 <= d < r + w - w/2.
        const std::int64_t r = from + width / 2;
        canvas.Pen.Width = int(width);
        canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    }
}

// The colour between a and b, t of the way from a to b.
TColor Mix(TColor a, TColor b, double t) {
    TColor mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double from = (a >> shift) & 0xff, to = (b >> shift) & 0xff;
        mixed |= TColor(std::lround(from + (to - from) * t)) << shift;
    }
    return mixed;
}

}  // namespace

std::vector<std::uint32_t> DrawAppIcon(int size) {
    const auto design = std::find_if(Designs.begin(), Designs.end(),
                                     [size](const Design& d) { return d.size == size; });
    if (design == Designs.end()) return {};
    const int scale = std::max(MinimumSubpixelsPerPixel, Subpixels / size);
    const int side = size * scale;
    const auto sub = [scale](double pixels) { return std::llround(pixels * scale); };
    const std::int64_t centre = side / 2;
    const std::int64_t diskRadius = sub(size * 0.5 - 0.5);

    TCanvas picture, mask;  // both start black
    for (TCanvas* canvas : {&picture, &mask}) {
        canvas->SetWidth(side);
        canvas->SetHeight(side);
        canvas->Brush.Style = TBrushStyle::Clear;
    }
    // The home-screen icon's disk reaches into the square's corners.
    FillBand(mask, centre, centre, 0, size == HomeScreenIconSize ? side : diskRadius, clWhite);
    FillBand(picture, centre, centre, 0, side, DiskColor);

    // The fronts left the source one period apart: the newest has the given radius, each
    // older one a step more, its centre the source's speed times its radius behind the
    // source. The oldest front lies in the middle, the margin inside the disk's edge; the
    // oldest is drawn first.
    const double oldest = size * 0.5 - 0.5 - design->margin - design->stroke / 2;
    const double step = oldest / (design->rings - 1 + design->newest);
    const double sourceX = design->speed * oldest;
    for (int k = design->rings; k >= 1; --k) {
        const double radius = (k - 1 + design->newest) * step;
        const double age = design->rings > 1 ? double(k - 1) / (design->rings - 1) : 0;
        const std::int64_t x = centre + sub(sourceX - design->speed * radius);
        const std::int64_t halfStroke = sub(design->stroke / 2);
        FillBand(picture, x, centre, sub(radius) - halfStroke, sub(radius) + halfStroke,
                 Mix(FrontColor, DiskColor, design->fade * age));
    }
    FillBand(picture, centre + sub(sourceX), centre, 0, sub(design->sourceDot), SourceColor);

    // Each pixel averages its scale x scale subpixels: the disk's share is the opacity, the
    // picture's colour over the disk's subpixels the colour.
    std::vector<std::uint32_t> icon(std::size_t(size) * std::size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint32_t covered = 0, red = 0, green = 0, blue = 0;
            for (int sy = y * scale; sy < (y + 1) * scale; ++sy)
                for (int sx = x * scale; sx < (x + 1) * scale; ++sx) {
                    if (mask.Pixel(sx, sy) != clWhite) continue;
                    const TColor color = picture.Pixel(sx, sy);
                    ++covered;
                    red += color & 0xff;
                    green += (color >> 8) & 0xff;
                    blue += (color >> 16) & 0xff;
                }
            if (covered == 0) continue;
            const auto average = [covered](std::uint32_t sum) {
                return (sum + covered / 2) / covered;
            };
            const std::uint32_t all = std::uint32_t(scale * scale);
            const std::uint32_t alpha = (covered * 255 + all / 2) / all;
            icon[std::size_t(y) * size + x] =
                alpha << 24 | average(red) << 16 | average(green) << 8 | average(blue);
        }
    return icon;
}
