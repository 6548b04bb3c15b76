#pragma once

// The scene both frame benchmarks time, natively and in WebAssembly: frames at half the
// wave speed with eight fronts in flight, started over before its fronts leave the Surface.
#include "Surface.h"
#include "WaveField.h"

inline constexpr int steadySpeed = 16;         // half the wave speed
inline constexpr double steadySceneEnd = 900;  // the source's x at which the scene starts over

// The field after a whole cycle of 255 frames from the start, as Start begins it.
inline void WarmUpSteadyScene(WaveField& field, TCanvas& surface) {
    ResetWaves(field);
    ClearSurface(surface);
    for (int frame = 0; frame < 255; ++frame) StepFrame(field, steadySpeed, surface);
}

// Whether the scene is drawn: the source marker's ring right of its centre is black.
inline bool SteadySceneDrawn(const WaveField& field, const TCanvas& surface) {
    return surface.Pixel(wavefield_detail::RoundToPixel(field.SourceX) + 2, 250) == clBlack;
}
