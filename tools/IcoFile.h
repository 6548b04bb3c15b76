#pragma once

// The Windows icon file (.ico): several pictures of one icon at different sizes in one file.

#include <cstdint>
#include <vector>

// One picture of the icon: size x size pixels as 0xAARRGGBB words, row after row, not
// premultiplied. With png set, the file holds those PNG bytes instead of a bitmap, as
// Windows takes them for the 256-pixel picture.
struct IcoPicture {
    int size = 0;  // 1 to 256
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> png;
};

// The bytes of an .ico file holding the pictures in the given order; the ones without PNG
// bytes as 32-bit bitmaps with their transparency mask.
std::vector<std::uint8_t> IcoFileBytes(const std::vector<IcoPicture>& pictures);
