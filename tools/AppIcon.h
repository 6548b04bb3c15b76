#pragma once

// The program's icon, drawn with the program's own circle rasteriser: fronts of a sound
// source moving to the right at half the speed of sound, crowding ahead of it and spreading
// behind it, on a blue disk (on a blue square at HomeScreenIconSize). Each size has its own
// design, not a shrunk copy of the largest.

#include <array>
#include <cstdint>
#include <vector>

// The sizes, in pixels, that the icon is drawn for: the desktop's, and the page's for a
// tablet's home screen (180, Safari's) and for installing it as a web app (192 and 512,
// which Chromium asks for).
inline constexpr std::array<int, 10> AppIconSizes = {16, 24, 32, 48, 64, 128, 180, 192, 256, 512};

// Safari's size for a tablet's home screen, drawn to fill its whole square: iOS rounds the
// corners itself and shows a transparent pixel black.
inline constexpr int HomeScreenIconSize = 180;

// The sizes the Windows icon file holds, the desktop's.
inline constexpr std::array<int, 7> WindowsIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The icon at one of AppIconSizes: size x size pixels as 0xAARRGGBB words, row after row,
// not premultiplied, transparent around the disk but at HomeScreenIconSize. Empty for any
// other size.
std::vector<std::uint32_t> DrawAppIcon(int size);
