#include "GuidePictures.h"

#include "GrayPicture.h"
#include "Surface.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QScreen>
#include <QtTest>

#include <cstdio>

namespace {

void ShowPendingPaints() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Whether the picture's drawing area holds exactly the Surface's pixels.
bool ShowsSurface(const QImage& picture) {
    const QImage area = picture.copy(DrawingAreaRect).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < SurfaceHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(area.constScanLine(y));
        for (int x = 0; x < SurfaceWidth; ++x)
            if ((row[x] | 0xff000000u) != Surface->Bits()[y * SurfaceWidth + x]) return false;
    }
    return true;
}

// Sets the source speed, clicks Start and, once the frames have been computed, Pause; then
// takes the picture of the window, which must already show, as it is on the screen.
QImage RunAndTakePicture(TForm1& form, int v, int frames) {
    form.ScrollBar1->setValue(v);
    // A frame is a pass in which the field has advanced; the loop's first pass computes none.
    int framesSeen = 0, passes = 0;
    std::int32_t lastRadius = 0;
    form.Clock = PassCountingClock{};  // a pass a refresh, as fast as the machine goes
    form.RefreshIntervalMs = 0;
    form.PassObserver = [&] {
        if (passes++ > 0 && Field.WaveRadius[1] != lastRadius && ++framesSeen == frames)
            // Pause is clicked where a person's click is handled: in the next pass's events.
            QMetaObject::invokeMethod(
                &form, [&form] { QTest::mouseClick(form.Button3, Qt::LeftButton); },
                Qt::QueuedConnection);
        lastRadius = Field.WaveRadius[1];
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);  // returns once Pause has ended the run
    form.PassObserver = nullptr;
    form.Clock = nullptr;
    form.RefreshIntervalMs.reset();
    ShowPendingPaints();

    if (framesSeen != frames) {
        std::fprintf(stderr, "Pause came after %d frames instead of %d\n", framesSeen, frames);
        return {};
    }
    if (!form.Button4->isVisible()) {
        std::fprintf(stderr, "Pause did not show Weiter\n");
        return {};
    }
    const QImage picture = form.screen()->grabWindow(form.winId()).toImage().copy(PictureRect);
    if (!ShowsSurface(picture)) {
        std::fprintf(stderr, "the window's drawing area does not show the Surface\n");
        return {};
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage TakeWindowPicture(int v, int frames) {
    TForm1 form;
    // At its stored size rather than maximized, which on the offscreen screen cuts it off.
    form.setWindowState(Qt::WindowNoState);
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the window did not become active\n");
        return {};
    }
    Form1 = &form;
    QImage picture = RunAndTakePicture(form, v, frames);
    Form1 = nullptr;
    return picture;
}

std::unique_ptr<TCanvas> DrawingAreaOf(const QImage& picture) {
    if (picture.size() != PictureRect.size()) return nullptr;
    GrayPicture levels(SurfaceWidth, SurfaceHeight, 255);
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x) {
            const QRgb pixel = picture.pixel(DrawingAreaRect.x() + x, DrawingAreaRect.y() + y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) return nullptr;
            levels.levels[std::size_t(y) * SurfaceWidth + x] = std::uint8_t(qGray(pixel));
        }
    auto area = CreateSurface();
    area->Draw(0, 0, levels);
    return area;
}
