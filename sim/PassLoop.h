#pragma once

#include "Canvas.h"
#include "Pacing.h"
#include "WaveField.h"

// Passes of the animation loop a second of wall time: a pass is one millisecond, in the
// window and in the page alike.
inline constexpr double PassesPerSecond = 1000;

// Time that one refresh may make up for: after a longer gap (a window shown again, a busy
// machine) the loop goes on from where it was rather than catching up.
inline constexpr double LongestGapMs = 100;

// Turns the wall time between two refreshes of a running loop into the passes that have
// fallen due, keeping the fraction of a pass left over for the next refresh.
class PassClock {
public:
    // Starts counting at nowMs, the start of the loop: its first refresh runs the passes
    // since then.
    void Start(double nowMs);
    // The whole passes due at a refresh at nowMs; of a gap over LongestGapMs only that much
    // counts, and a clock that went back counts none.
    int DuePasses(double nowMs);

private:
    double lastMs_ = 0;
    double duePasses_ = 0;  // passes due but not yet run, a fraction of one at most
};

// Runs passes of the animation loop at the sliders' positions: each begins with the pacer,
// and the one in which a frame is due advances the field and draws it on the Surface.
// Returns how many frames the passes computed.
int RunPasses(int passes, FramePacer& pacer, WaveField& field, int simulationSpeed, int sourceSpeed,
              TCanvas& surface);
