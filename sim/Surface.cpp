#include "Surface.h"

std::unique_ptr<TCanvas> CreateSurface() {
    auto surface = std::make_unique<TCanvas>();
    surface->SetHeight(SurfaceHeight);
    surface->SetWidth(SurfaceWidth);
    surface->Pen.Style = TPenStyle::Solid;
    surface->Pen.Width = 2;
    surface->Brush.Style = TBrushStyle::Clear;
    return surface;
}

void DrawCircle(TCanvas& surface, std::int32_t x, std::int32_t y, std::int32_t radius,
                TColor color) {
    if (radius < 0) radius = 1;
    surface.Pen.Color = color;
    surface.Brush.Style = TBrushStyle::Clear;
    surface.Ellipse(std::int64_t{x} - radius, std::int64_t{y} - radius, std::int64_t{x} + radius,
                    std::int64_t{y} + radius);
}

void ClearSurface(TCanvas& surface) {
    surface.Pen.Mode = TPenMode::Copy;
    surface.Brush.Style = TBrushStyle::Solid;
    surface.Pen.Color = clWhite;
    surface.Brush.Color = clWhite;
    // The 2-pixel outline along x = 1 and y = 1 reaches column 0 and row 0; the rectangle
    // runs past the right and bottom edges.
    surface.Rectangle(1, 1, 1500, 1500);
}
