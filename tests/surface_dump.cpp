// Writes the Surface after a fixed scripted run to a file, raw: Start at each of several
// source speeds (among them halves that round to even, and Mach 2), a few hundred frames
// each, and the Surface's pixels after each. Built for Linux and for Windows; the two
// files must be the same bytes.
//   surface_dump FILE
#include "Surface.h"
#include "WaveField.h"

#include <cstdio>

namespace {

struct Run {
    int speed;  // the source-speed slider's position
    int frames;
};
constexpr Run runs[] = {{16, 400}, {1, 300}, {33, 300}, {47, 500}, {64, 400}, {0, 256}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: surface_dump FILE\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const auto surface = CreateSurface();
    WaveField field;
    field.BackgroundColor = clWhite;
    for (const Run& run : runs) {
        // As Start does: the waves from the beginning on a white Surface.
        ResetWaves(field);
        ClearSurface(*surface);
        for (int frame = 0; frame < run.frames; ++frame) StepFrame(field, run.speed, *surface);
        const std::size_t words = std::size_t(surface->Width()) * surface->Height();
        if (std::fwrite(surface->Bits(), sizeof(*surface->Bits()), words, out) != words) {
            std::perror(argv[1]);
            return 1;
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
