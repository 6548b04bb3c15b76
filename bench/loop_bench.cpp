// Passes per second of the real animation loop against a bare loop of the same kind
// (process events, then a synchronous repaint of a 1000 x 500 image), and the frames per
// second that the window shows at three simulation speeds. Needs an X server:
//   xvfb-run -a build/bench/loop_bench
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 roundMs = 2000;
constexpr int rounds = 5;

// A window that only shows an image: what the loop's copy costs at the least.
class ImageWindow : public QWidget {
public:
    explicit ImageWindow(const QImage& image) : image_(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(image.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

private:
    const QImage& image_;
};

double BarePassesPerSecond(ImageWindow& window) {
    QElapsedTimer timer;
    timer.start();
    long passes = 0;
    while (timer.elapsed() < roundMs) {
        QCoreApplication::processEvents();
        window.repaint();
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

int main(int, char** argv) {
    int count = 1;
    QApplication application(count, argv);
    TForm1 form;
    form.setWindowState(Qt::WindowNoState);
    form.show();
    // Filled, so that its pages are real memory as the Surface's are.
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageWindow bare(image);
    bare.move(0, 0);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&bare)) {
        std::fprintf(stderr, "the windows did not show; is DISPLAY an X server?\n");
        return 1;
    }
    form.ScrollBar1->setValue(16);

    std::vector<double> bareRates, realRates;
    for (int round = 0; round < rounds; ++round) {
        bareRates.push_back(BarePassesPerSecond(bare));
        realRates.push_back(RealLoop(form, 25).passesPerSecond);
    }
    const double bareRate = Median(bareRates), realRate = Median(realRates);
    std::printf("passes per second, median of %d rounds of %lld ms\n", rounds, roundMs);
    std::printf("  bare loop (events + repaint of a 1000 x 500 image)  %8.0f\n", bareRate);
    std::printf("  animation loop at simulation speed 25              %8.0f\n", realRate);
    std::printf("  ratio                                              %8.3f\n",
                realRate / bareRate);
    std::printf("frames per second shown\n");
    for (int speed : {0, 25, 50}) {
        const LoopFigures figures = RealLoop(form, speed);
        std::printf("  simulation speed %2d  %6.0f frames/s  (%6.0f passes/s, %d passes a frame)\n",
                    speed, figures.framesPerSecond, figures.passesPerSecond,
                    int(std::lround(figures.passesPerSecond / figures.framesPerSecond)));
    }
    return 0;
}
