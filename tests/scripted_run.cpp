// A short session as a person would have it: Start, about a hundred frames, Pause, Weiter,
// Ende. Run under valgrind's memcheck by CTest; the exit status is the application's.
#include "LoopWatch.h"
#include "Unit1.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    constexpr int firstRun = 100 * 16;  // a hundred frames at the start pace of 16 passes
    LoopWatch watch(form);
    watch.After(firstRun, [&] { Click(form.Button3); });        // Pause
    watch.After(firstRun + 160, [&] { Click(form.Button2); });  // Ende, ten frames after Weiter
    QTimer::singleShot(0, &form, [&] {
        form.ScrollBar1->setValue(40);
        Click(form.Button1);  // Start; returns at Pause
        Click(form.Button4);  // Weiter; returns at Ende
        if (form.isVisible() || watch.framePasses.size() < 110) QCoreApplication::exit(1);
    });
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}
