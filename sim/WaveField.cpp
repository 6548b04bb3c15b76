/*
 * Staggers the eight fronts' start and draws their frames onto a canvas.
 */
#include "WaveField.h"

#include "Surface.h"

void ResetWaves(WaveField& field) {
    field.WaveX[1] = 20;
    field.WaveY = 250;
    // In 32 frames the source moves v pixels, exactly one centre spacing.
    for (int k = 1; k <= SlotCount; ++k) field.WaveRadius[k] = -32 * (k - 1);
    for (int k = 2; k <= SlotCount; ++k) field.WaveX[k] = field.WaveX[1];
    field.SourceX = field.WaveX[1];
}

void StepFrame(WaveField& field, int v, TCanvas& surface) {
    // The lambda selects the template overload, so this does not recurse.
    StepFrame(field, v,
              [&surface](std::int32_t x, std::int32_t y, std::int32_t radius, TColor color) {
                  DrawCircle(surface, x, y, radius, color);
              });
}
