// The guide's pictures: made afresh by the tool from the real window, measured on their own
// pixels, they obey the physics; two runs write the same bytes; and the pictures in docs/
// are those bytes. Arguments: the tool and the folder of the committed pictures.
#include "FrontMeasure.h"
#include "GuidePictures.h"
#include "ToolRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <string>

// Names a regime in test output by its picture.
void PrintTo(const Regime& regime, std::ostream* out) { *out << regime.file; }

namespace {

constexpr int T = 32;  // frames between two fronts leaving the source
const char* const Regenerate = "cmake --build build --target update_guide_pictures";

QString committedFolder;
ToolRuns* runs;  // made in main, owned by GoogleTest

// Where two pictures differ: how many pixels, and the first, in window coordinates.
std::string Difference(const QString& pathA, const QString& pathB) {
    const QImage a(pathA), b(pathB);
    if (a.size() != b.size())
        return "its size is " + std::to_string(a.width()) + " x " + std::to_string(a.height()) +
               " against " + std::to_string(b.width()) + " x " + std::to_string(b.height());
    int count = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) firstX = x, firstY = y;
    if (count == 0) return "its pixels are the same, its bytes not";
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(firstX) +
           ", " + std::to_string(firstY) + ")";
}

std::string NameOf(const testing::TestParamInfo<Regime>& info) {
    return "v" + std::to_string(info.param.v);
}

// The drawing area of the picture of a regime from the first run.
std::unique_ptr<TCanvas> FreshArea(const Regime& regime) {
    return DrawingAreaOf(QImage(runs->First(regime.file)));
}

void ExpectGaps(const std::vector<int>& edges, int gap, size_t atLeast) {
    const std::vector<int> gaps = Gaps(edges);
    EXPECT_GE(gaps.size(), atLeast);
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], gap, GapTolerancePixels) << "gap " << i;
}

class EveryPicture : public testing::TestWithParam<Regime> {};

TEST_P(EveryPicture, TwoRunsWriteTheSameBytes) {
    const QString file = GetParam().file;
    const QString first = runs->First(file);
    const QString second = runs->Second(file);
    EXPECT_TRUE(Bytes(first) == Bytes(second))
        << file.toStdString() << ": " << Difference(first, second);
}

TEST_P(EveryPicture, IsTheCommittedOne) {
    const QString file = GetParam().file;
    const QString committed = QDir(committedFolder).filePath(file);
    const QString fresh = runs->First(file);
    ASSERT_TRUE(QFile::exists(committed))
        << "docs/" << file.toStdString() << " is missing; make the pictures with: " << Regenerate;
    EXPECT_TRUE(Bytes(committed) == Bytes(fresh))
        << "docs/" << file.toStdString()
        << " is not what the program shows now: " << Difference(committed, fresh)
        << ". If the change is meant, make the pictures anew with: " << Regenerate
        << " (and check the numbers in docs/anleitung.md against its output)";
}

// Behind the source the fronts spread to (c + v) T; a source at rest has its fronts behind
// the picture's left edge, and shows the same spacing above it.
TEST_P(EveryPicture, FrontsBehindSpreadToCPlusVTimesT) {
    const int v = GetParam().v;
    const auto area = FreshArea(GetParam());
    ASSERT_TRUE(area) << "the drawing area is not all grays";
    const int marker = MarkerX(*area);
    ASSERT_GE(marker, 0) << "the marker's four black pixels on the middle row";
    if (v == 0)
        ExpectGaps(EdgesAboveSource(*area, marker), T, 7);
    else
        ExpectGaps(EdgesAroundSource(*area, marker).behind, T + v, 4);
}

INSTANTIATE_TEST_SUITE_P(Guide, EveryPicture, testing::ValuesIn(Regimes), NameOf);

class Subsonic : public testing::TestWithParam<Regime> {};

// Ahead of a slower source the fronts crowd to (c - v) T, the newest one still ahead of it.
TEST_P(Subsonic, FrontsAheadCrowdToCMinusVTimesT) {
    const int v = GetParam().v;
    const auto area = FreshArea(GetParam());
    ASSERT_TRUE(area) << "the drawing area is not all grays";
    const int marker = MarkerX(*area);
    ASSERT_GE(marker, 0) << "the marker's four black pixels on the middle row";
    const Edges edges = EdgesAroundSource(*area, marker);
    ASSERT_EQ(edges.ahead.size(), 8u) << "every front lies ahead of the source";
    ExpectGaps(edges.ahead, T - v, 7);
    EXPECT_GT(Fronts(*area).front().right, marker) << "the newest front is ahead of the source";
}

INSTANTIATE_TEST_SUITE_P(Guide, Subsonic, testing::Values(Regimes[0], Regimes[1]), NameOf);

// A source as fast as the waves sits on its fronts: every leading edge is at the marker.
TEST(Sonic, LeadingEdgesMeetAtTheSource) {
    const auto area = FreshArea(Regimes[2]);
    ASSERT_TRUE(area) << "the drawing area is not all grays";
    const int marker = MarkerX(*area);
    ASSERT_GE(marker, 0) << "the marker's four black pixels on the middle row";
    EXPECT_TRUE(EdgesAroundSource(*area, marker).ahead.empty()) << "a front ahead of the source";
    const LeadingEdges leading = LeadingEdgesNearSource(*area, marker);
    EXPECT_GT(leading.pixels, 0);
    EXPECT_LE(leading.farthest, 3) << "a leading edge away from the marker";
}

class Supersonic : public testing::TestWithParam<Regime> {};

// A faster source leaves every front behind, inside a cone of half-angle arcsin(c / v).
TEST_P(Supersonic, NoFrontAheadAndAMachCone) {
    const int v = GetParam().v;
    const auto area = FreshArea(GetParam());
    ASSERT_TRUE(area) << "the drawing area is not all grays";
    const int marker = MarkerX(*area);
    ASSERT_GE(marker, 0) << "the marker's four black pixels on the middle row";
    if (const auto ahead = FirstFrontPixelAhead(*area, marker))
        FAIL() << "a front ahead of the source at (" << ahead->x << ", " << ahead->y << ")";
    const double degrees = 180 / std::numbers::pi;
    EXPECT_NEAR(ConeHalfAngleDegrees(*area, marker), std::asin(double(T) / v) * degrees,
                AngleToleranceDegrees);
}

INSTANTIATE_TEST_SUITE_P(Guide, Supersonic, testing::Values(Regimes[3], Regimes[4]), NameOf);

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GUIDE_PICTURES_TOOL COMMITTED_FOLDER\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    committedFolder = QString::fromLocal8Bit(argv[2]);
    runs = new ToolRuns(QString::fromLocal8Bit(argv[1]), 300);
    testing::AddGlobalTestEnvironment(runs);
    return RUN_ALL_TESTS();
}
