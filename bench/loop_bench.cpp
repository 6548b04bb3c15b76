// Passes per second of the real animation loop against a bare loop of the same kind
// (process events, then a synchronous repaint of a 1000 x 500 image in a window of the
// form's size, at the drawing area's place), and the frames per second that the window
// shows at three simulation speeds. Only the window being measured is shown, so that
// neither covers the other. Needs a display server:
//   xvfb-run -a build/bench/loop_bench
#include "Surface.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 roundMs = 2000;
constexpr int rounds = 5;

// A window that only shows an image at a place: what the loop's copy costs at the least.
class ImageWindow : public QWidget {
public:
    ImageWindow(const QImage& image, QSize size, QPoint at) : image_(image), at_(at) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
    }

    // Shows the image and returns once it is on the screen.
    void CopyImage() { repaint(QRect(at_, image_.size())); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (!QRect(at_, image_.size()).contains(event->rect()))
            painter.fillRect(rect(), Qt::lightGray);
        painter.drawImage(at_, image_);
    }

private:
    const QImage& image_;
    QPoint at_;
};

double BarePassesPerSecond(ImageWindow& window) {
    QElapsedTimer timer;
    timer.start();
    long passes = 0;
    while (timer.elapsed() < roundMs) {
        QCoreApplication::processEvents();
        window.CopyImage();
        ++passes;
    }
    return passes * 1000.0 / timer.elapsed();
}

struct LoopFigures {
    double passesPerSecond, framesPerSecond;
};

// Runs the window's own loop through its Start and Pause handlers for one round.
LoopFigures RealLoop(TForm1& form, int simulationSpeed) {
    form.ScrollBar2->setValue(simulationSpeed);
    QElapsedTimer timer;
    long passes = 0, frames = 0;
    std::int32_t lastRadius = 0;
    form.PassObserver = [&] {
        ++passes;
        if (Field.WaveRadius[1] != lastRadius) ++frames;
        lastRadius = Field.WaveRadius[1];
        if (timer.elapsed() >= roundMs) form.Button3Click();
    };
    timer.start();
    form.Button1Click();
    form.PassObserver = nullptr;
    const double seconds = timer.elapsed() / 1000.0;
    return {passes / seconds, frames / seconds};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Shows only the given window, at the top-left corner, and waits until it is on the screen.
bool ShowAlone(QWidget& shown, QWidget& hidden) {
    hidden.hide();
    shown.move(0, 0);
    shown.show();
    return QTest::qWaitForWindowExposed(&shown);
}

int main(int, char** argv) {
    int count = 1;
    QApplication application(count, argv);
    TForm1 form;
    form.setWindowState(Qt::WindowNoState);
    // Filled, so that its pages are real memory as the Surface's are.
    QImage image(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageWindow bare(image, form.size(), form.PaintBox1->mapTo(&form, QPoint(0, 0)));
    if (!ShowAlone(form, bare)) {
        std::fprintf(stderr, "the window did not show; is there a display server?\n");
        return 1;
    }
    form.ScrollBar1->setValue(16);

    std::vector<double> bareRates, realRates;
    for (int round = 0; round < rounds; ++round) {
        if (!ShowAlone(bare, form)) return 1;
        bareRates.push_back(BarePassesPerSecond(bare));
        if (!ShowAlone(form, bare)) return 1;
        realRates.push_back(RealLoop(form, 25).passesPerSecond);
    }
    const double bareRate = Median(bareRates), realRate = Median(realRates);
    std::printf("passes per second, median of %d rounds of %lld ms, one window shown at a time\n",
                rounds, roundMs);
    char bareLabel[100];
    std::snprintf(bareLabel, sizeof bareLabel,
                  "bare loop (%d x %d window, repaint of a %d x %d image)", bare.width(),
                  bare.height(), SurfaceWidth, SurfaceHeight);
    std::printf("  %-62s %8.0f\n", bareLabel, bareRate);
    std::printf("  %-62s %8.0f\n", "animation loop at simulation speed 25", realRate);
    std::printf("  %-62s %8.3f\n", "ratio", realRate / bareRate);
    std::printf("frames per second shown\n");
    for (int speed : {0, 25, 50}) {
        const LoopFigures figures = RealLoop(form, speed);
        std::printf("  simulation speed %2d  %6.0f frames/s  (%6.0f passes/s, %d passes a frame)\n",
                    speed, figures.framesPerSecond, figures.passesPerSecond,
                    int(std::lround(figures.passesPerSecond / figures.framesPerSecond)));
    }
    return 0;
}
