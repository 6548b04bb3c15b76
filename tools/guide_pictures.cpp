// Makes the pictures of the German guide from the real window and prints what each shows,
// measured on the picture as written:
//   build/tools/guide_pictures docs
// The window runs offscreen, so the same build writes the same bytes on every run.
#include "FrontMeasure.h"
#include "GuidePictures.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

// Prints how many fronts a list of edges has and their gaps against the expected gap.
void PrintSpacing(const char* where, const std::vector<int>& edges, const char* formula,
                  int expected) {
    std::printf("  %-8s", where);
    if (edges.empty()) {
        std::printf("no front");
    } else {
        std::printf("%zu fronts, gaps", edges.size());
        for (int gap : Gaps(edges)) std::printf(" %d", gap);
        std::printf(" px");
    }
    std::printf("; %s = %d px\n", formula, expected);
}

// Prints the measurements of one picture's drawing area; false if it shows no marker.
bool Report(const Regime& regime, const TCanvas& area) {
    constexpr int T = 32;  // frames between two fronts leaving the source
    const int v = regime.v;
    std::printf("%s: v = %d/32 c = %.2f c, %d frames after Start\n", regime.file, v, v / 32.0,
                regime.frames);
    const int marker = MarkerX(area);
    if (marker < 0) {
        std::printf("  no source marker on the middle row\n");
        return false;
    }
    const Edges edges = EdgesAroundSource(area, marker);
    std::printf("  source at x = %d\n", marker);
    PrintSpacing("ahead:", edges.ahead, "(c - v)*T", T - v);
    PrintSpacing("behind:", edges.behind, "(c + v)*T", T + v);
    if (v == 0) PrintSpacing("above:", EdgesAboveSource(area, marker), "c*T", T);
    const std::vector<Front> fronts = Fronts(area);
    if (!fronts.empty() && fronts.front().right >= 0)
        std::printf("  newest front's leading edge at x = %d, %d px %s the source\n",
                    fronts.front().right, std::abs(fronts.front().right - marker),
                    fronts.front().right > marker ? "ahead of" : "behind");
    if (v == T) {
        const LeadingEdges near = LeadingEdgesNearSource(area, marker);
        std::printf("  leading edges near the source: %d pixels, the farthest %d px away\n",
                    near.pixels, near.farthest);
    }
    if (v > T) {
        const auto ahead = FirstFrontPixelAhead(area, marker);
        std::printf("  front pixels ahead of the source: %s\n", ahead ? "yes" : "none");
        std::printf("  cone half-angle %.1f deg; arcsin(c/v) = %.1f deg\n",
                    ConeHalfAngleDegrees(area, marker),
                    std::asin(double(T) / v) * 180 / std::numbers::pi);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // The pictures depend on nothing of the desktop the command runs in. The offscreen
    // screen is the widget tests' monitor-sized one, which shows the window whole at its
    // stored place.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_SCREEN_CONFIG);
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        qunsetenv(name);
    int count = 1;
    QApplication application(count, argv);
    // The classroom's locale: the read-out shows a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "%s: cannot make the folder\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const Regime& regime : Regimes) {
        const QString path = folder.filePath(regime.file);
        const QImage picture = TakeWindowPicture(regime.v, regime.frames);
        if (picture.isNull() || !picture.save(path, "PNG")) {
            std::fprintf(stderr, "%s: no picture written\n", qPrintable(path));
            ++failures;
            continue;
        }
        const auto area = DrawingAreaOf(QImage(path));
        if (!area || !Report(regime, *area)) ++failures;
    }
    return failures ? 1 : 0;
}
