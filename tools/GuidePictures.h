#pragma once

// The guide's pictures: the real window, a fixed number of frames after Start at one source
// speed, paused, as a person sees it.

#include "Canvas.h"

#include <QImage>
#include <QRect>

#include <array>
#include <memory>

// Frames from Start to Pause: 224 + 23, and whole cycles of 255 frames more. The eighth slot
// sent its front 23 frames before, and the first slot's front has not yet ended its cycle,
// so the eight fronts left the source 32 frames apart and the newest is a ring clear of the
// marker. (The fronts that ended earlier cycles stay behind almost white, gray 254.)
constexpr int FramesAfterCycles(int cycles) { return 224 + 23 + 255 * cycles; }

// One picture of the guide: a source-speed position (in steps of c/32), the frames it
// runs and its file's name.
struct Regime {
    int v;
    int frames;
    const char* file;
};

// At rest, half the wave speed, the wave speed, one and a half and twice the wave speed.
// Each cycle moves every front 8 v pixels to the right: the slower sources run more cycles,
// so that their fronts lie on the picture, the faster fewer, so that their source does.
inline constexpr std::array<Regime, 5> Regimes = {{{0, FramesAfterCycles(0), "welle-v0.png"},
                                                   {16, FramesAfterCycles(2), "welle-v16.png"},
                                                   {32, FramesAfterCycles(1), "welle-v32.png"},
                                                   {48, FramesAfterCycles(1), "welle-v48.png"},
                                                   {64, FramesAfterCycles(0), "welle-v64.png"}}};

// The part of the window a picture keeps: the frame with the drawing area and the control
// strip, and the 16-pixel margin around them. The rest of the window is empty gray.
inline constexpr QRect PictureRect{0, 0, 1049, 645};
// The drawing area within the picture.
inline constexpr QRect DrawingAreaRect{24, 24, 1000, 500};

// Opens the program's window offscreen, sets the source speed to v, clicks Start, clicks
// Pause once the given frames have been computed and takes the window's picture as shown.
// Returns a null image, and says why on stderr, when the run or the picture goes wrong.
QImage TakeWindowPicture(int v, int frames);

// The drawing area of a picture taken by TakeWindowPicture, as a bitmap the fronts can be
// measured on; null if a pixel there is not a gray, as none of the animation's is.
std::unique_ptr<TCanvas> DrawingAreaOf(const QImage& picture);
