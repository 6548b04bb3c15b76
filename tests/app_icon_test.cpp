// The program's icon: made afresh by the tool, two runs write the same bytes, and the files
// in packaging/icons are those bytes; every size is transparent around its disk (but the
// home screen's, opaque to its corners) and shows each of its fronts apart from the next,
// and the Windows icon file holds every desktop size with the PNG's own pixels. Arguments:
// the tool and the folder of the committed icons.
#include "AppIcon.h"
#include "ToolRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const Regenerate = "cmake --build build --target update_app_icon";
const char* const IcoName = "de.zelkamor.schallwandel.ico";

QString committedFolder;
ToolRuns* runs;  // made in main, owned by GoogleTest

QString PngName(int size) { return QString("%1.png").arg(size); }

QImage FreshPng(int size) {
    return QImage(runs->First(PngName(size))).convertToFormat(QImage::Format_ARGB32);
}

std::vector<std::string> FileNames() {
    std::vector<std::string> names;
    names.reserve(AppIconSizes.size() + 1);
    for (int size : AppIconSizes) names.push_back(PngName(size).toStdString());
    names.push_back(IcoName);
    return names;
}

std::string NameOf(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class EveryFile : public testing::TestWithParam<std::string> {};

TEST_P(EveryFile, TwoRunsWriteTheSameBytes) {
    const QString file = QString::fromStdString(GetParam());
    EXPECT_TRUE(Bytes(runs->First(file)) == Bytes(runs->Second(file))) << GetParam();
}

TEST_P(EveryFile, IsTheCommittedOne) {
    const QString file = QString::fromStdString(GetParam());
    const QString committed = QDir(committedFolder).filePath(file);
    ASSERT_TRUE(QFile::exists(committed))
        << "packaging/icons/" << GetParam() << " is missing; make the icons with: " << Regenerate;
    EXPECT_TRUE(Bytes(committed) == Bytes(runs->First(file)))
        << "packaging/icons/" << GetParam()
        << " is not what the tool draws now; if the change is meant, make the icons anew with: "
        << Regenerate;
}

INSTANTIATE_TEST_SUITE_P(Icon, EveryFile, testing::ValuesIn(FileNames()), NameOf);

class EverySize : public testing::TestWithParam<int> {};

// The home-screen icon is opaque to its corners, as iOS shows a transparent pixel black.
TEST_P(EverySize, IsOpaqueOnlyOnItsDisk) {
    const int size = GetParam();
    const QImage icon = FreshPng(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    const int last = size - 1, middle = size / 2;
    const int cornerAlpha = size == HomeScreenIconSize ? 255 : 0;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), cornerAlpha)
            << "corner " << corner.x() << ", " << corner.y();
    for (const QPoint inside : {QPoint(middle, middle), QPoint(middle, 1), QPoint(1, middle)})
        EXPECT_GT(qAlpha(icon.pixel(inside)), 128) << "at " << inside.x() << ", " << inside.y();
}

// Every front crosses the middle row twice, as a light run between runs of the disk's
// blue: fronts that run together no longer read as fronts.
TEST_P(EverySize, ShowsEachFrontApart) {
    static const std::map<int, int> Fronts = {{16, 2},  {24, 3},  {32, 3},  {48, 4},  {64, 4},
                                              {128, 5}, {180, 5}, {192, 5}, {256, 5}, {512, 5}};
    const int size = GetParam();
    const QImage icon = FreshPng(size);
    int runs = 0;
    bool inFront = false;
    for (int x = 0; x < size; ++x) {
        const QRgb pixel = icon.pixel(x, size / 2);
        const bool front = qAlpha(pixel) == 255 && qBlue(pixel) > 180 && qRed(pixel) > 150;
        runs += front && !inFront;
        inFront = front;
    }
    EXPECT_EQ(runs, 2 * Fronts.at(size));
}

// How many pixels of two pictures differ in opacity, or by more than one step in a
// premultiplied colour (Qt's reader of .ico files goes through premultiplied colours).
int PixelsApart(const QImage& a, const QImage& b) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = qPremultiply(a.pixel(x, y)), q = qPremultiply(b.pixel(x, y));
            apart += qAlpha(p) != qAlpha(q) || std::abs(qRed(p) - qRed(q)) > 1 ||
                     std::abs(qGreen(p) - qGreen(q)) > 1 || std::abs(qBlue(p) - qBlue(q)) > 1;
        }
    return apart;
}

INSTANTIATE_TEST_SUITE_P(Icon, EverySize, testing::ValuesIn(AppIconSizes));

class EveryWindowsSize : public testing::TestWithParam<int> {};

// Qt's own reader of .ico files finds every desktop size in it, with the PNG's pixels.
TEST_P(EveryWindowsSize, IsInTheWindowsIconWithThePngsPixels) {
    const int size = GetParam();
    QImageReader reader(runs->First(IcoName), "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    QImage found;
    for (int index = 0; index < reader.imageCount() && found.isNull(); ++index) {
        reader.jumpToImage(index);
        const QImage image = reader.read();
        if (image.size() == QSize(size, size)) found = image;
    }
    ASSERT_FALSE(found.isNull()) << "no " << size << " x " << size << " picture";
    EXPECT_EQ(PixelsApart(found.convertToFormat(QImage::Format_ARGB32), FreshPng(size)), 0);
}

INSTANTIATE_TEST_SUITE_P(Icon, EveryWindowsSize, testing::ValuesIn(WindowsIconSizes));

TEST(WindowsIcon, HoldsTheDesktopsSevenPictures) {
    QImageReader reader(runs->First(IcoName), "ico");
    EXPECT_EQ(reader.imageCount(), int(WindowsIconSizes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s APP_ICON_TOOL COMMITTED_FOLDER\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    committedFolder = QString::fromLocal8Bit(argv[2]);
    runs = new ToolRuns(QString::fromLocal8Bit(argv[1]), 120);
    testing::AddGlobalTestEnvironment(runs);
    return RUN_ALL_TESTS();
}
