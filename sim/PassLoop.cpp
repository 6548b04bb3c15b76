/*
 * Turns elapsed time into whole passes and runs them, stepping the field only when the pacer finds
 * a frame due.
 */
#include "PassLoop.h"

#include <algorithm>

void PassClock::Start(double nowMs) {
    lastMs_ = nowMs;
    duePasses_ = 0;
}

int PassClock::DuePasses(double nowMs) {
    const double elapsed = std::clamp(nowMs - lastMs_, 0.0, LongestGapMs);
    // Never moves back, so a clock that steps back and recovers counts no time twice.
    lastMs_ = std::max(nowMs, lastMs_);
    duePasses_ += elapsed * PassesPerSecond / 1000;
    const int passes = int(duePasses_);
    // Refreshes 2.6 ms apart give 2 passes, then 3 with 0.2 left.
    duePasses_ -= passes;
    return passes;
}

int RunPasses(int passes, FramePacer& pacer, WaveField& field, int simulationSpeed, int sourceSpeed,
              TCanvas& surface) {
    int frames = 0;
    for (int pass = 0; pass < passes; ++pass) {
        pacer.BeginPass();
        if (!pacer.FrameDue(simulationSpeed)) continue;
        StepFrame(field, sourceSpeed, surface);
        pacer.FrameDone();
        ++frames;
    }
    return frames;
}
