#include "IcoFile.h"

#include <cstddef>

namespace {

// Appends little-endian values, as every number in the file is.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void U8(std::uint32_t value) { bytes_.push_back(std::uint8_t(value)); }
    void U16(std::uint32_t value) { U8(value), U8(value >> 8); }
    void U32(std::uint32_t value) { U16(value), U16(value >> 16); }

private:
    std::vector<std::uint8_t>& bytes_;
};

constexpr std::size_t DirectorySize = 6, EntrySize = 16, BitmapHeaderSize = 40;

// A 32-bit bitmap as an icon holds it: the header, with the height of the colour rows and
// the mask rows together, the colours as B, G, R, A from the bottom row up, then the
// transparency mask, one bit a pixel (1 for transparent), rows padded to four bytes.
std::vector<std::uint8_t> Bitmap(const IcoPicture& picture) {
    const std::uint32_t size = std::uint32_t(picture.size);
    const std::uint32_t maskRow = (size + 31) / 32 * 4;
    std::vector<std::uint8_t> bytes;
    Writer out(bytes);
    out.U32(BitmapHeaderSize);
    out.U32(size);
    out.U32(2 * size);
    out.U16(1);   // planes
    out.U16(32);  // bits a pixel
    out.U32(0);   // no compression
    out.U32(size * size * 4 + maskRow * size);
    for (int field = 0; field < 4; ++field) out.U32(0);  // resolution and palette: none
    for (std::uint32_t y = size; y-- > 0;)
        for (std::uint32_t x = 0; x < size; ++x) out.U32(picture.pixels[y * size + x]);
    for (std::uint32_t y = size; y-- > 0;)
        for (std::uint32_t byte = 0; byte < maskRow; ++byte) {
            std::uint32_t bits = 0;
            for (std::uint32_t bit = 0; bit < 8; ++bit) {
                const std::uint32_t x = byte * 8 + bit;
                if (x < size && picture.pixels[y * size + x] >> 24 == 0) bits |= 0x80u >> bit;
            }
            out.U8(bits);
        }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> IcoFileBytes(const std::vector<IcoPicture>& pictures) {
    std::vector<std::vector<std::uint8_t>> images;
    images.reserve(pictures.size());
    for (const IcoPicture& picture : pictures)
        images.push_back(picture.png.empty() ? Bitmap(picture) : picture.png);

    std::vector<std::uint8_t> bytes;
    Writer out(bytes);
    out.U16(0);  // reserved
    out.U16(1);  // an icon, not a cursor
    out.U16(std::uint32_t(pictures.size()));
    std::size_t offset = DirectorySize + EntrySize * pictures.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::uint32_t side = std::uint32_t(pictures[i].size) % 256;  // 256 is written 0
        out.U8(side);
        out.U8(side);
        out.U8(0);    // no palette
        out.U8(0);    // reserved
        out.U16(1);   // planes
        out.U16(32);  // bits a pixel
        out.U32(std::uint32_t(images[i].size()));
        out.U32(std::uint32_t(offset));
        offset += images[i].size();
    }
    for (const auto& image : images) bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}
