#pragma once

#include <cstdint>

// A colour value 0x00BBGGRR: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// The gray with red, green and blue all equal to level.
constexpr TColor Gray(std::uint8_t level) { return TColor{level} * 0x010101u; }
