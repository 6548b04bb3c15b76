// One scene timed with a plain clock, the same source built natively and to WebAssembly:
// StepFrameSteady, a frame at half the wave speed with eight fronts in flight, as in
// core_bench. The field starts over, untimed, before its fronts leave the Surface. Prints
// the median time of a frame over runs of about 1500 frames each.
//   frame_bench [FRAMES]
#include "SteadyScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 200000;
    WaveField field;
    field.BackgroundColor = clWhite;
    const auto surface = CreateSurface();
    WarmUpSteadyScene(field, *surface);
    if (!SteadySceneDrawn(field, *surface)) {
        std::fprintf(stderr, "frame_bench: the source marker is missing\n");
        return 1;
    }
    std::vector<double> microsecondsPerFrame;
    long done = 0;
    while (done < frames) {
        WarmUpSteadyScene(field, *surface);
        long run = 0;
        const auto start = std::chrono::steady_clock::now();
        while (field.SourceX <= steadySceneEnd) {
            StepFrame(field, steadySpeed, *surface);
            ++run;
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        microsecondsPerFrame.push_back(took.count() / double(run));
        done += run;
    }
    std::sort(microsecondsPerFrame.begin(), microsecondsPerFrame.end());
    std::printf("StepFrameSteady: %.2f us a frame (median of %zu runs, %ld frames)\n",
                microsecondsPerFrame[microsecondsPerFrame.size() / 2], microsecondsPerFrame.size(),
                done);
    return 0;
}
