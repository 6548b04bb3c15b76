// What the page calls in the core: the wave field, the Surface and the pacing of the
// running animation, kept here as Unit1 keeps them for the window. Every function takes and
// returns plain numbers, or a pointer into the module's memory, so that the page calls them
// without any glue of its own.
#include "Pacing.h"
#include "PassLoop.h"
#include "SceneDescription.h"
#include "SliderTexts.h"
#include "Surface.h"
#include "WaveField.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {
WaveField Field;
std::unique_ptr<TCanvas> Surface;
FramePacer Pacer;
PassClock Clock;
std::string Text;  // the last text asked for, kept for the page to read

// A Unicode code point as UTF-8.
std::string Utf8(char32_t c) {
    if (c < 0x80) return {char(c)};
    if (c < 0x800) return {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    return {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
            char(0x80 | (c & 0x3F))};
}
}  // namespace

extern "C" {

// Creates the Surface and draws the form's picture on it, a pictureWidth x pictureHeight
// bitmap of one gray level (white on the form); the wave field is at rest and its erase
// colour white.
void FormCreate(int pictureWidth, int pictureHeight, int grayLevel) {
    Surface = CreateSurface();
    Surface->Draw(0, 0, GrayPicture(pictureWidth, pictureHeight, std::uint8_t(grayLevel)));
    // The field at rest, as Start leaves it, so that Weiter before any Start runs from the
    // source's starting place.
    ::ResetWaves(Field);
    Field.BackgroundColor = clWhite;
}

// The Surface's pixels as 0xffRRGGBB words, SurfacePixelWidth() to a row.
const std::uint32_t* SurfaceBits() { return Surface->Bits(); }
int SurfacePixelWidth() { return Surface->Width(); }
int SurfacePixelHeight() { return Surface->Height(); }

// The wave field's starting position.
void ResetWaves() { ::ResetWaves(Field); }

// Paints the whole Surface white.
void ClearSurface() { ::ClearSurface(*Surface); }

// Starts the pacing of a new animation loop at nowMs, the page's clock in milliseconds: its
// first frame comes a whole interval later.
void RestartPace(double nowMs) {
    Pacer = FramePacer();
    Clock.Start(nowMs);
}

// Runs the passes of the animation loop that have fallen due at a refresh at nowMs, at the
// sliders' positions, as the window's loop runs them at each refresh, and returns how many
// frames they computed on the Surface.
int RunDuePasses(double nowMs, int simulationSpeed, int sourceSpeed) {
    return RunPasses(Clock.DuePasses(nowMs), Pacer, Field, simulationSpeed, sourceSpeed, *Surface);
}

// How many passes one frame takes at a simulation-speed position. (The core's own functions
// of the same name and parameters have C++ linkage, so these two are named apart.)
int PassesPerFrameAt(int simulationSpeed) { return PassesPerFrame(simulationSpeed); }

// The texts below are UTF-8, each valid until the next call of any of them. (The core's own
// functions of the same names and parameters have C++ linkage, so these are named apart.)

// What the drawing area shows at a source-speed position, in German.
const char* DescribeScene(int sourceSpeed) {
    Text = SceneDescription(sourceSpeed);
    return Text.c_str();
}

// The read-out of a source-speed position, written with the decimal point given as a
// Unicode code point (the browser's language's).
const char* SourceSpeedReadout(int position, int decimalPoint) {
    Text = SpeedReadoutText(position, Utf8(char32_t(decimalPoint)));
    return Text.c_str();
}

// A simulation-speed position as a screen reader says it, "25 von 50".
const char* SimulationSpeedReadout(int position, int maximum) {
    Text = SimulationSpeedText(position, maximum);
    return Text.c_str();
}

}  // extern "C"
