#pragma once

// The animation loop counts passes, not time: each pass adds 0.3 to a pace that starts
// at 1.0, and a frame is due once the logarithm of the pace before the increment exceeds
// a threshold set by the simulation-speed slider (0 slow to 50 fast).
class FramePacer {
public:
    // Call at the start of every pass.
    void BeginPass();
    // Whether this pass computes a frame at the given simulation-speed position.
    bool FrameDue(int simulationSpeed) const;
    // Call after a frame: the count towards the next one starts over.
    void FrameDone() { FramePace = 1.0; }
    // Makes the pass under way count as the first pass of a new loop.
    void Restart();

private:
    double FramePace = 1.0;
    double lastLog = 0.0;  // ln(FramePace) before this pass's increment
};

// The threshold (60 - position) / 50 + 1 for a simulation-speed position.
double FrameThreshold(int simulationSpeed);

// How many passes one frame takes at a simulation-speed position, the first frame included.
int PassesPerFrame(int simulationSpeed);
