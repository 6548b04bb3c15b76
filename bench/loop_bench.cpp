// The window's animation loop on the wall clock: frames per second at three simulation
// speeds against the pace the passes give (1000 / PassesPerFrame with a pass a millisecond),
// and the share of a core that the program and, where its process id is given in
// SCHALLWANDEL_SERVER_PID, the display server use meanwhile. Only the form is shown. Needs a
// display server:
//   xvfb-run -a build/bench/loop_bench
// bench/loop_bench_platforms.py runs it on Xvfb and weston and gives the server's id.
#include "Pacing.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr qint64 roundMs = 3000;
constexpr int rounds = 3;

// The CPU seconds the process with the given id has used, user and system, or -1.
double ProcessCpuSeconds(const char* pid) {
    if (!pid) return -1;
    std::ifstream stat(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The fields after the command's closing parenthesis: utime and stime are 12th and 13th.
    std::size_t at = line.rfind(')');
    if (at == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = at + 2; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += line[i];
        }
    }
    if (fields.size() < 13) return -1;
    return (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

struct RoundFigures {
    double framesPerSecond, programCpu, serverCpu;  // CPU as a share of one core
};

// Runs the window's own loop through its Start and Pause handlers for one round. A frame
// is a step of slot 1's radius, which goes round 255 frames.
RoundFigures RealLoop(TForm1& form, int simulationSpeed) {
    form.ScrollBar2->setValue(simulationSpeed);
    const char* server = std::getenv("SCHALLWANDEL_SERVER_PID");
    QElapsedTimer timer;
    long frames = 0;
    std::int32_t lastRadius = 0;
    form.PassObserver = [&] {
        frames += (Field.WaveRadius[1] - lastRadius + 255) % 255;
        lastRadius = Field.WaveRadius[1];
        if (timer.elapsed() >= roundMs) form.Button3Click();
    };
    const double serverBefore = ProcessCpuSeconds(server);
    const std::clock_t cpuBefore = std::clock();
    timer.start();
    form.Button1Click();
    const double seconds = timer.elapsed() / 1000.0;
    const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const double serverAfter = ProcessCpuSeconds(server);
    form.PassObserver = nullptr;
    return {frames / seconds, cpu / seconds,
            serverBefore < 0 ? -1 : (serverAfter - serverBefore) / seconds};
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
    form.move(0, 0);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show; is there a display server?\n");
        return 1;
    }
    form.ScrollBar1->setValue(16);
    std::printf("the animation loop on the wall clock, median of %d rounds of %lld ms\n", rounds,
                roundMs);
    std::printf("  %-20s %9s %9s %7s %12s %11s\n", "", "frames/s", "target", "share", "program CPU",
                "server CPU");
    for (const int speed : {0, 25, 50}) {
        std::vector<double> frames, program, server;
        for (int round = 0; round < rounds; ++round) {
            const RoundFigures figures = RealLoop(form, speed);
            frames.push_back(figures.framesPerSecond);
            program.push_back(figures.programCpu);
            server.push_back(figures.serverCpu);
        }
        const double target = 1000.0 / PassesPerFrame(speed);
        const double serverShare = Median(server);
        char serverText[16] = "-";
        if (serverShare >= 0)
            std::snprintf(serverText, sizeof serverText, "%.1f %%", 100 * serverShare);
        std::printf("  simulation speed %2d %9.1f %9.1f %6.1f%% %10.1f %% %11s\n", speed,
                    Median(frames), target, 100 * Median(frames) / target, 100 * Median(program),
                    serverText);
    }
    return 0;
}
