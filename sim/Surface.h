#pragma once

#include "Canvas.h"

#include <cstdint>
#include <memory>

// The off-screen picture of the animation, copied one to one into the drawing area.
inline constexpr int SurfaceWidth = 1000;
inline constexpr int SurfaceHeight = 500;

// A new black Surface of 1000 x 500 pixels with a solid 2-pixel pen and a clear brush.
std::unique_ptr<TCanvas> CreateSurface();

// Outlines the circle of the given centre and radius in colour with the 2-pixel pen.
// A negative radius draws a ring of radius 1; a radius of 0 draws nothing.
void DrawCircle(TCanvas& surface, std::int32_t x, std::int32_t y, std::int32_t radius,
                TColor color);

// Paints the whole Surface white, row 0 and column 0 included; leaves the brush solid white.
void ClearSurface(TCanvas& surface);
