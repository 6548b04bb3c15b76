#pragma once

#include "Canvas.h"
#include "Color.h"

#include <array>
#include <cmath>
#include <cstdint>

// Eight values, one per wave slot, indexed by the slot's number 1 to 8.
template <typename T>
struct SlotArray {
    std::array<T, 8> values{};
    T& operator[](int slot) { return values[slot - 1]; }
    const T& operator[](int slot) const { return values[slot - 1]; }
    bool operator==(const SlotArray&) const = default;
};

inline constexpr int SlotCount = 8;

// Eight circular fronts and the source that emits them. Every front grows by one pixel a
// frame (the wave speed c); the source moves v/32 pixels a frame. A value-initialised field
// is all zero, as at program start.
struct WaveField {
    SlotArray<std::int32_t> WaveX;       // centre x of each slot's latest front
    std::int32_t WaveY = 0;              // centre y of every front and of the source marker
    SlotArray<std::int32_t> WaveRadius;  // radius counter; negative while the slot waits
    SlotArray<TColor> WaveColor;         // pen colour of each slot's latest front
    TColor BackgroundColor = 0;          // the erase colour
    double SourceX = 0.0;                // x of the source marker
};

// The starting position: slot 1 at radius 0 around (20, 250), slots 2 to 8 waiting
// 32, 64, ..., 224 frames at the same centre, the source at 20.0.
void ResetWaves(WaveField& field);

namespace wavefield_detail {

// Round to the nearest integer, halves to the even neighbour, wrapped into 32 bits.
inline std::int32_t RoundToPixel(double x) { return static_cast<std::int32_t>(std::llrint(x)); }

// 32-bit addition that wraps around instead of overflowing, as 32-bit machine integers do.
inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace wavefield_detail

// Advances the field by one frame at source speed v (the source-speed slider's position,
// 0 to 64) and draws the result through drawCircle(x, y, radius, colour): each slot erases
// its front, grows it by one pixel and draws it, and emits a new front v pixels beyond its
// predecessor's once its cycle of 255 frames has ended; then the source marker moves.
template <typename DrawCircleFn>
void StepFrame(WaveField& f, int v, DrawCircleFn&& drawCircle) {
    using wavefield_detail::RoundToPixel;
    constexpr std::int32_t markerRadius = 2;
    for (int k = 1; k <= SlotCount; ++k) {
        const std::int32_t old = f.WaveRadius[k];
        drawCircle(f.WaveX[k], f.WaveY, old, f.BackgroundColor);
        f.WaveRadius[k] = old + 1;
        f.WaveColor[k] = Gray(static_cast<std::uint8_t>(old));
        drawCircle(f.WaveX[k], f.WaveY, f.WaveRadius[k], f.WaveColor[k]);
        if (old > 253) f.WaveRadius[k] = 0;
        if (f.WaveRadius[k] == 0) {
            const int predecessor = k == 1 ? SlotCount : k - 1;
            drawCircle(RoundToPixel(f.SourceX), f.WaveY, markerRadius, f.BackgroundColor);
            f.WaveX[k] = wavefield_detail::WrappingAdd(f.WaveX[predecessor], v);
            f.SourceX = f.WaveX[k];
            drawCircle(RoundToPixel(f.SourceX), f.WaveY, markerRadius, clBlack);
        }
    }
    drawCircle(RoundToPixel(f.SourceX), f.WaveY, markerRadius, f.BackgroundColor);
    f.SourceX += v / 32.0;
    drawCircle(RoundToPixel(f.SourceX), f.WaveY, markerRadius, clBlack);
}

// Advances the field by one frame and draws it on the Surface.
void StepFrame(WaveField& field, int v, TCanvas& surface);
