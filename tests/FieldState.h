#pragma once

// What of the wave field a test compares before and after an action: the fronts' centres
// and counters and the marker's place.
#include "WaveField.h"

#include <cstdint>

struct FieldState {
    SlotArray<std::int32_t> x, radius;
    double sourceX;
    bool operator==(const FieldState&) const = default;
};

inline FieldState StateOf(const WaveField& field) {
    return {field.WaveX, field.WaveRadius, field.SourceX};
}
