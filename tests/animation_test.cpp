// The animation loop and the run commands, driven through the window's own buttons and
// sliders while the loop processes their events, as it does for a person's clicks.
#include "LoopWatch.h"
#include "Surface.h"
#include "Unit1.h"

#include <QCloseEvent>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <vector>

namespace {

struct FieldState {
    SlotArray<std::int32_t> x, radius;
    double sourceX;
    bool operator==(const FieldState&) const = default;
};

FieldState StateOf(const WaveField& field) {
    return {field.WaveX, field.WaveRadius, field.SourceX};
}

struct NoDrawing {
    void operator()(std::int32_t, std::int32_t, std::int32_t, TColor) const {}
};

// A person's click or the frame's close request, waiting in the window's queue: a whole
// batch is handled by one round of event processing, in the order it was queued.
enum class Input { Start, Toggle, Ende, CloseRequest };
using Batch = QList<Input>;

void Queue(TForm1& form, Input input) {
    QMetaObject::invokeMethod(
        &form,
        [&form, input] {
            QWindow* window = form.windowHandle();
            if (input == Input::CloseRequest) {
                QCloseEvent close;  // what the window frame's close box sends
                QCoreApplication::sendEvent(window, &close);
                return;
            }
            QWidget* button = input == Input::Start  ? form.Button1
                              : input == Input::Ende ? form.Button2
                                                     : form.Button3;  // or Weiter in its place
            QTest::mouseClick(window, Qt::LeftButton, {},
                              button->mapTo(&form, button->rect().center()));
        },
        Qt::QueuedConnection);
}

}  // namespace

class AnimationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->ScrollBar1->setValue(16);
    }
    void cleanup() { form.reset(); }

    void framesFollowTheSimulationSpeed_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("passesPerFrame");
        QTest::newRow("25, the start position") << 25 << 16;
        QTest::newRow("0, langsam") << 0 << 28;
        QTest::newRow("50, schnell") << 50 << 9;
    }
    void framesFollowTheSimulationSpeed() {
        QFETCH(int, position);
        QFETCH(int, passesPerFrame);
        form->ScrollBar2->setValue(position);
        LoopWatch watch(*form);
        watch.After(3 * passesPerFrame, [&] { Click(form->Button3); });
        Click(form->Button1);
        const std::vector<int> expected = {passesPerFrame, 2 * passesPerFrame, 3 * passesPerFrame};
        QCOMPARE(watch.framePasses, expected);
        QCOMPARE(watch.passes, 3 * passesPerFrame);  // the refresh that handled Pause runs none
    }

    void movingScrollBar2StretchesOrCutsTheInterval_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("secondFrame");
        // The move is handled on pass 21, 5 passes into the second interval.
        QTest::newRow("to schnell") << int(Qt::Key_End) << 16 + 9;
        QTest::newRow("to langsam") << int(Qt::Key_Home) << 16 + 28;
    }
    void movingScrollBar2StretchesOrCutsTheInterval() {
        QFETCH(int, key);
        QFETCH(int, secondFrame);
        LoopWatch watch(*form);
        watch.After(20, [&] { QTest::keyClick(form->ScrollBar2, Qt::Key(key)); });
        watch.After(secondFrame, [&] { Click(form->Button3); });
        Click(form->Button1);
        QCOMPARE(watch.framePasses, (std::vector<int>{16, secondFrame}));
    }

    void movingScrollBar1ChangesSpeedFromTheNextFrame() {
        LoopWatch watch(*form);
        watch.After(20, [&] { QTest::keyClick(form->ScrollBar1, Qt::Key_End); });
        watch.After(32, [&] { Click(form->Button3); });
        Click(form->Button1);
        QCOMPARE(watch.framePasses, (std::vector<int>{16, 32}));
        QCOMPARE(Field.SourceX, 20.0 + 16 / 32.0 + 64 / 32.0);
        QCOMPARE(form->Edit1->text(), QString("2.000"));
    }

    void pauseThenWeiterResumesWhereItStopped() {
        {
            LoopWatch watch(*form);
            watch.After(100, [&] { Click(form->Button3); });
            Click(form->Button1);
        }
        QVERIFY(form->Button3->isHidden());
        QVERIFY(!form->Button4->isHidden());
        WaveField expected = Field;
        StepFrame(expected, 16, NoDrawing{});

        bool pauseShownDuringRun = false;
        LoopWatch watch(*form);
        watch.After(5, [&] {
            pauseShownDuringRun = !form->Button3->isHidden() && form->Button4->isHidden();
        });
        watch.After(16, [&] { Click(form->Button3); });
        Click(form->Button4);
        QCOMPARE(watch.framePasses, std::vector<int>{16});  // a full interval after Weiter
        QVERIFY(StateOf(Field) == StateOf(expected));       // same fronts, counters and marker
        QVERIFY(pauseShownDuringRun);
    }

    // The field starts at rest, as Start leaves it: Weiter before any Start grows the first
    // front around the source's starting place, not around the drawing area's corner.
    void weiterBeforeAnyStartRunsFromTheStartingPlace() {
        Click(form->Button3);
        QVERIFY(form->Button3->isHidden());
        QVERIFY(!form->Button4->isHidden());
        LoopWatch watch(*form);
        watch.After(10 * 16, [&] { Click(form->Button3); });
        Click(form->Button4);
        QCOMPARE(watch.framePasses.size(), std::size_t(10));
        QCOMPARE(Field.WaveX[1], 20);
        QCOMPARE(Field.WaveRadius[1], 10);
        QCOMPARE(Field.WaveRadius[2], 10 - 32);  // still waiting
        QCOMPARE(Field.SourceX, 20 + 10 * 16 / 32.0);
        QCOMPARE(Surface->Pixel(20 + 10, 250), Gray(9));
        QCOMPARE(Surface->Pixel(20, 250 - 10), Gray(9));
        for (int x = 0; x < SurfaceWidth; x += 5) QCOMPARE(Surface->Pixel(x, 0), clWhite);
        for (int y = 0; y < SurfaceHeight; y += 5) QCOMPARE(Surface->Pixel(0, y), clWhite);
    }

    // A hidden or minimized window gets no refreshes, so its loop runs no pass until it
    // shows again, as a browser gives a hidden page none.
    void aWindowOutOfSightRunsNoPasses_data() {
        QTest::addColumn<bool>("minimize");
        QTest::newRow("hidden") << false;
        QTest::newRow("minimized") << true;
    }
    void aWindowOutOfSightRunsNoPasses() {
        QFETCH(bool, minimize);
        LoopWatch watch(*form);
        int passesOutOfSight = -1;
        watch.After(10, [&] {
            if (minimize)
                form->setWindowState(Qt::WindowMinimized);
            else
                form->hide();
            QTimer::singleShot(300, form.get(), [&] {
                passesOutOfSight = watch.passes - 10;
                if (minimize)
                    form->setWindowState(Qt::WindowNoState);
                else
                    form->show();
            });
        });
        watch.After(20, [&] { Click(form->Button3); });
        Click(form->Button1);
        QCOMPARE(passesOutOfSight, 0);
        QCOMPARE(watch.passes, 20);
        QCOMPARE(watch.framePasses, std::vector<int>{16});
    }

    void startRestartsThePictureFromX20_data() {
        QTest::addColumn<bool>("duringRun");
        QTest::newRow("after Pause") << false;
        QTest::newRow("during a run") << true;
    }
    void startRestartsThePictureFromX20() {
        QFETCH(bool, duringRun);
        {
            LoopWatch watch(*form);
            watch.After(300, [&] { Click(duringRun ? form->Button1 : form->Button3); });
            watch.After(duringRun ? 300 + 16 : 0, [&] {  // a frame into the nested run
                QCOMPARE(form->RunDepth(), 2);
                Click(form->Button3);
            });
            Click(form->Button1);
            QCOMPARE(watch.deepest, duringRun ? 2 : 1);
        }
        if (!duringRun) {
            LoopWatch watch(*form);
            watch.After(16, [&] { Click(form->Button3); });
            Click(form->Button1);
        }
        QCOMPARE(form->RunDepth(), 0);
        QCOMPARE(Field.WaveX[1], 20);
        QCOMPARE(Field.SourceX, 20.5);
        QCOMPARE(Surface->Pixel(22, 250), clBlack);        // the marker at 20
        QCOMPARE(Surface->Pixel(20 + 100, 250), clWhite);  // nothing left of the first run
    }

    void aThousandStartsStopAtTheNestingBound() {
        LoopWatch watch(*form);
        for (int pass = 1; pass <= 1000; ++pass) watch.After(pass, [&] { Click(form->Button1); });
        watch.After(1000 + 20, [&] { Click(form->Button3); });
        Click(form->Button1);
        QCOMPARE(watch.deepest, TForm1::MaxRunDepth);
        QCOMPARE(form->RunDepth(), 0);
        // The last Start restarted the field and the pace: a frame came 16 passes later.
        QCOMPARE(Field.WaveX[1], 20);
        QVERIFY(Field.WaveRadius[1] >= 1);
    }

    void endeDuringARunStopsAndCloses() {
        LoopWatch watch(*form);
        watch.After(30, [&] { Click(form->Button2); });
        Click(form->Button1);
        QCOMPARE(watch.passes, 30);  // the refresh that handled Ende runs no pass
        QVERIFY(Stopped);
        QVERIFY(!form->isVisible());
    }

    void closeRequestDuringARunWaitsForPause() {
        LoopWatch watch(*form);
        bool visibleAfterRequest = false;
        watch.After(30, [&] { form->close(); });  // what the window frame's close box sends
        watch.After(40, [&] { visibleAfterRequest = form->isVisible(); });
        watch.After(64, [&] { Click(form->Button3); });
        Click(form->Button1);
        QVERIFY(visibleAfterRequest);
        QCOMPARE(watch.framePasses, (std::vector<int>{16, 32, 48, 64}));
        QVERIFY(!form->isVisible());
    }

    // Input that waits behind the closing of the window, in the same batch, must not start
    // a run in the closed window: the program ends, with status 0.
    void nothingRunsOnceTheWindowHasClosed_data() {
        QTest::addColumn<int>("depth");  // of the runs going when the batch arrives
        QTest::addColumn<Batch>("batch");
        using enum Input;
        for (const int depth : {0, 1, 2}) {
            QTest::addRow("depth %d: Ende, Start", depth) << depth << Batch{Ende, Start};
            QTest::addRow("depth %d: Pause, Ende, Weiter", depth)
                << depth << Batch{Toggle, Ende, Toggle};
        }
        // During a run a close request from the frame is refused, so only idle ones count.
        QTest::newRow("idle: close request, Start") << 0 << Batch{CloseRequest, Start};
        QTest::newRow("idle: Pause, close request, Weiter")
            << 0 << Batch{Toggle, CloseRequest, Toggle};
    }
    void nothingRunsOnceTheWindowHasClosed() {
        QFETCH(int, depth);
        QFETCH(Batch, batch);
        const auto queueBatch = [&] {
            for (const Input input : batch) Queue(*form, input);
        };
        bool queued = depth == 0;
        int passesInClosedWindow = 0;
        form->PassObserver = [&] {
            if (!queued && form->RunDepth() == depth) {
                queued = true;
                queueBatch();
            } else if (!form->isVisible() && !Stopped && ++passesInClosedWindow == 100) {
                Stopped = true;  // the fault: end the run that nobody can see
            }
        };
        QTimer::singleShot(0, form.get(), [&] {
            if (depth == 0) return queueBatch();
            for (int nested = 1; nested < depth; ++nested) Queue(*form, Input::Start);
            form->Button1Click();
        });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(passesInClosedWindow, 0);
        QCOMPARE(form->RunDepth(), 0);
        QVERIFY(!form->isVisible());
    }

    void closeWhileIdleClosesAtOnce() {
        form->close();
        QVERIFY(!form->isVisible());
    }

    void drawingAreaShowsTheSurfaceDuringARunAndOnRepaint() {
        QImage shown;
        LoopWatch watch(*form);
        watch.After(200, [&] {
            shown = form->screen()->grabWindow(form->winId()).toImage();
            Click(form->Button3);
        });
        Click(form->Button1);
        QVERIFY(!shown.isNull());
        int compared = 0, dark = 0;
        const QPoint origin = form->PaintBox1->mapTo(form.get(), QPoint(0, 0));
        for (int y = 0; y < 500 && origin.y() + y < shown.height(); y += 3)
            for (int x = 0; x < 1000 && origin.x() + x < shown.width(); x += 3) {
                const QRgb pixel = shown.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF;
                const TColor color = Surface->Pixel(x, y);
                QCOMPARE(pixel,
                         QRgb(qRgb(color & 0xFF, (color >> 8) & 0xFF, color >> 16) & 0xFFFFFF));
                ++compared;
                dark += color != clWhite;
            }
        QVERIFY(compared > 10000);
        QVERIFY(dark > 0);
        // A repaint from the system, with no loop running, shows the paused picture still.
        const QImage repainted = form->grab(form->PaintBox1->geometry()).toImage();
        for (int y = 0; y < 500; y += 7)
            for (int x = 0; x < 1000; x += 7) {
                const TColor color = Surface->Pixel(x, y);
                QCOMPARE(repainted.pixel(x, y),
                         qRgb(color & 0xFF, (color >> 8) & 0xFF, color >> 16));
            }
    }
};

QTEST_MAIN(AnimationTest)
#include "animation_test.moc"
