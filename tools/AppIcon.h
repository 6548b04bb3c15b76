#pragma once

// The program's icon, drawn with the program's own circle rasteriser: fronts of a sound
// source moving to the right at half the speed of sound, crowding ahead of it and spreading
// behind it, on a blue disk. Each size has its own design, not a shrunk copy of the largest.

#include <array>
#include <cstdint>
#include <vector>

// The sizes, in pixels, that the icon is drawn for.
inline constexpr std::array<int, 7> AppIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The icon at one of AppIconSizes: size x size pixels as 0xAARRGGBB words, row after row,
// not premultiplied, transparent around the disk. Empty for any other size.
std::vector<std::uint32_t> DrawAppIcon(int size);
