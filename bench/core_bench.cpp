// Named scenes for the core: a frame in a steady run, fronts of four radii against writing
// their pixels alone (the floor), the largest front against the QPainter ellipse a Qt
// program would draw instead, and one copy of the Surface as the yardstick for showing a
// frame. The report ends with each front's time as a share of its floor's:
//   taskset -c 3 build/bench/core_bench --benchmark_filter='DrawCircle|WriteRing'
//       --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include "SteadyScene.h"

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int frontRadius = 255;
constexpr int frontRadii[] = {1, 10, 100, frontRadius};  // a marker, small, middle, largest
constexpr int centreX = 500, centreY = 250;

// One frame at half the wave speed, with eight fronts in flight; the field starts over
// before its fronts leave the Surface.
void BM_StepFrameSteady(benchmark::State& state) {
    WaveField field;
    field.BackgroundColor = clWhite;
    auto surface = CreateSurface();
    WarmUpSteadyScene(field, *surface);
    if (!SteadySceneDrawn(field, *surface)) state.SkipWithError("the source marker is missing");
    for (auto _ : state) {
        StepFrame(field, steadySpeed, *surface);
        if (field.SourceX > steadySceneEnd) {
            state.PauseTiming();
            WarmUpSteadyScene(field, *surface);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(surface->Bits());
}
BENCHMARK(BM_StepFrameSteady);

// The front of the given radius around the Surface's centre, drawn in black and white in turn.
void BM_DrawCircle(benchmark::State& state) {
    const int radius = int(state.range(0));
    auto surface = CreateSurface();
    ClearSurface(*surface);
    DrawCircle(*surface, centreX, centreY, radius, clBlack);
    if (surface->Pixel(centreX + radius, centreY) != clBlack)
        state.SkipWithError("the ring is not drawn");
    TColor color = clBlack;
    for (auto _ : state) {
        DrawCircle(*surface, centreX, centreY, radius, color);
        color ^= clWhite;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawCircle)
    ->Arg(frontRadii[0])
    ->Arg(frontRadii[1])
    ->Arg(frontRadii[2])
    ->Arg(frontRadii[3]);

// The same non-antialiased 2-pixel ellipse drawn by QPainter on an image of the same size.
void BM_QPainterEllipse255(benchmark::State& state) {
    QImage image(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const QRect bounds(centreX - frontRadius, centreY - frontRadius, 2 * frontRadius,
                       2 * frontRadius);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(bounds);
    // The raster painter draws straight into the image, so it can be read while painting.
    if (image.pixel(centreX + frontRadius, centreY) != qRgb(0, 0, 0))
        state.SkipWithError("the ellipse is not drawn");
    bool black = true;
    for (auto _ : state) {
        painter.setPen(QPen(black ? Qt::black : Qt::white, 2));
        painter.drawEllipse(bounds);
        black = !black;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_QPainterEllipse255);

// The floor for a front: storing the pixels of the same ring, span by span, with nothing
// to compute. The spans are read off a drawn ring beforehand.
void BM_WriteRingPixelsOnly(benchmark::State& state) {
    const int radius = int(state.range(0));
    auto surface = CreateSurface();
    ClearSurface(*surface);
    DrawCircle(*surface, centreX, centreY, radius, clBlack);
    struct Span {
        int y, x0, x1;
    };
    std::vector<Span> spans;
    std::int64_t pixels = 0;
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x)
            if (surface->Pixel(x, y) == clBlack) {
                int end = x;
                while (end + 1 < SurfaceWidth && surface->Pixel(end + 1, y) == clBlack) ++end;
                spans.push_back({y, x, end});
                pixels += end - x + 1;
                x = end;
            }
    std::vector<std::uint32_t> buffer(std::size_t(SurfaceWidth) * SurfaceHeight, 0xFFFFFFFF);
    std::uint32_t word = 0xFF000000;
    for (auto _ : state) {
        for (const Span& s : spans)
            std::fill(&buffer[s.y * SurfaceWidth + s.x0], &buffer[s.y * SurfaceWidth + s.x1 + 1],
                      word);
        word ^= 0x00FFFFFF;
        benchmark::ClobberMemory();
    }
    state.counters["spans"] = double(spans.size());
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_WriteRingPixelsOnly)
    ->Arg(frontRadii[0])
    ->Arg(frontRadii[1])
    ->Arg(frontRadii[2])
    ->Arg(frontRadii[3]);

// One 1000 x 500 x 32-bit copy: what showing the Surface costs at the least.
void BM_SurfaceCopyMemcpy(benchmark::State& state) {
    auto surface = CreateSurface();
    std::vector<std::uint32_t> screen(std::size_t(SurfaceWidth) * SurfaceHeight);
    for (auto _ : state) {
        std::memcpy(screen.data(), surface->Bits(), screen.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            std::int64_t(screen.size() * sizeof(std::uint32_t)));
}
BENCHMARK(BM_SurfaceCopyMemcpy);

// The console report, followed by each front's time as a share of its floor's, one share
// for each repetition (run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true to have the two interleaved).
class FloorShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("DrawCircle against the write-only floor of the same ring (median, range)\n");
        for (const int radius : frontRadii) {
            const std::string suffix = "/" + std::to_string(radius);
            const std::vector<double>& drawn = times_["BM_DrawCircle" + suffix];
            const std::vector<double>& floor = times_["BM_WriteRingPixelsOnly" + suffix];
            std::vector<double> shares;
            for (std::size_t i = 0; i < std::min(drawn.size(), floor.size()); ++i)
                shares.push_back(drawn[i] / floor[i]);
            if (shares.empty()) continue;
            std::sort(shares.begin(), shares.end());
            std::printf("  r = %3d  %.2f x  (%.2f .. %.2f over %zu runs)\n", radius,
                        shares[shares.size() / 2], shares.front(), shares.back(), shares.size());
        }
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FloorShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
