/*
 * Paces frames by counting passes; BeginPass stores the logarithm that FrameDue tests, so it must
 * run first.
 */
#include "Pacing.h"

#include <cmath>

void FramePacer::BeginPass() {
    lastLog = std::log(FramePace);
    FramePace += 0.3;
}

bool FramePacer::FrameDue(int simulationSpeed) const {
    return lastLog > FrameThreshold(simulationSpeed);
}

void FramePacer::Restart() {
    FramePace = 1.0;
    BeginPass();
}

double FrameThreshold(int simulationSpeed) { return (60 - simulationSpeed) / 50.0 + 1; }

// At position 50 the threshold is 1.2, first exceeded on pass 9 by ln 3.4.
int PassesPerFrame(int simulationSpeed) {
    FramePacer pacer;
    int passes = 1;
    for (pacer.BeginPass(); !pacer.FrameDue(simulationSpeed); pacer.BeginPass()) ++passes;
    return passes;
}
