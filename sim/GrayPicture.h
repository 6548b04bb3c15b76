#pragma once

#include <cstdint>
#include <vector>

// An 8-bit picture with a 256-entry gray palette: value g shows as Gray(g).
struct GrayPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;  // row after row, width bytes a row

    GrayPicture() = default;
    GrayPicture(int width, int height, std::uint8_t level)
        : width(width), height(height), levels(std::size_t(width) * std::size_t(height), level) {}
};
