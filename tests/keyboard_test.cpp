// The keyboard and the wheel as a Windows user knows them: Return and Enter press the
// focused button, a horizontal slider moves right with Right, Down and Page Down and with
// the wheel turned towards the user, and the focused slider shows that it has the focus.
#include "LoopWatch.h"
#include "Unit1.h"

#include <QWheelEvent>
#include <QtTest>

#include <memory>

// Each test drives a real, active form through key or wheel events and reads the result from its
// widgets. The data functions lay out one row per control and input, and the matching test sets a
// known starting state, sends the event and compares. Keys go to the window and reach a control
// through the focus, so a test sets the focus first; the wheel event goes straight to its slider.
// The form is made anew for every row, so a pressed, paused or closed window does not carry over.
class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    // Sent to the window and not to a widget, so that Qt's own focus handling picks the receiver;
    // a key sent straight to a control would pass even if the focus were wrong.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // QtTest calls this before each data row. Waiting for activation matters because a widget has
    // the keyboard focus only while its window is active.
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void sliderKeys_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");  // from position 10 of either slider
        const std::pair<const char*, Qt::Key> keys[] = {
            {"Right", Qt::Key_Right}, {"Down", Qt::Key_Down}, {"Page Down", Qt::Key_PageDown},
            {"Left", Qt::Key_Left},   {"Up", Qt::Key_Up},     {"Page Up", Qt::Key_PageUp},
            {"Home", Qt::Key_Home},   {"End", Qt::Key_End}};
        for (const auto& [slider, maximum] : {std::pair{"ScrollBar1", 64}, {"ScrollBar2", 50}})
            for (const auto& [name, key] : keys) {
                // From 10, Right, Down and Page Down all expect 11 and their opposites 9, so a
                // page is one step here; only End depends on the slider's maximum, 64 or 50.
                const int expected =
                    key == Qt::Key_Home  ? 0
                    : key == Qt::Key_End ? maximum
                    : key == Qt::Key_Right || key == Qt::Key_Down || key == Qt::Key_PageDown ? 11
                                                                                             : 9;
                QTest::addRow("%s %s", slider, name) << slider << int(key) << expected;
            }
    }
    void sliderKeys() {
        QFETCH(QString, slider);
        QFETCH(int, key);
        QFETCH(int, expected);
        auto* scrollBar = form->findChild<QScrollBar*>(slider);
        scrollBar->setValue(10);
        scrollBar->setFocus(Qt::TabFocusReason);
        Press(Qt::Key(key));
        QCOMPARE(scrollBar->value(), expected);
    }

    void wheel_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("notches");  // towards the user is negative, as Qt counts it
        QTest::addColumn<int>("steps");
        for (const char* slider : {"ScrollBar1", "ScrollBar2"}) {
            QTest::addRow("%s towards the user", slider) << slider << -1 << +1;
            QTest::addRow("%s away from the user", slider) << slider << +1 << -1;
        }
    }
    void wheel() {
        QFETCH(QString, slider);
        QFETCH(int, notches);
        QFETCH(int, steps);
        auto* scrollBar = form->findChild<QScrollBar*>(slider);
        scrollBar->setValue(10);
        const QPointF at = scrollBar->rect().center();
        // Qt counts a wheel notch as 120 units, so a row with -1 notches sends a vertical delta of
        // -120 and expects 10 + 1 = 11.
        QWheelEvent event(at, scrollBar->mapToGlobal(at), {}, {0, notches * 120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scrollBar, &event);
        QCOMPARE(scrollBar->value(), 10 + steps);  // a notch moves at most a page, one step
    }

    void returnAndEnterPressTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* button : {"Start", "Pause", "Weiter", "Ende"}) {
            QTest::addRow("%s, Return", button) << button << int(Qt::Key_Return) << 0;
            QTest::addRow("%s, Enter", button)
                << button << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        }
    }
    void returnAndEnterPressTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Button4 is hidden until Button3 has been pressed, and a hidden button cannot take the
        // focus.
        if (button == "Weiter") Click(form->Button3);
        QPushButton* focused = button == "Start"    ? form->Button1
                               : button == "Pause"  ? form->Button3
                               : button == "Weiter" ? form->Button4
                                                    : form->Button2;
        focused->setFocus(Qt::TabFocusReason);
        LoopWatch watch(*form);
        // Set up before the key is sent, since the passes are compared directly after Press,
        // without waiting: the run must have ended by then.
        watch.After(5, [&] { Click(form->Button3); });  // a run started by the key pauses
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (button == "Start" || button == "Weiter") {
            QCOMPARE(watch.passes, 6);
        } else if (button == "Pause") {
            QVERIFY(form->Button3->isHidden());
            QVERIFY(!form->Button4->isHidden());
        } else {
            QVERIFY(!form->isVisible());
        }
    }

    void theFocusedSliderShowsTheFocus() {
        QScrollBar* sliders[] = {form->ScrollBar1, form->ScrollBar2};
        QImage unfocused[2], focused[2];
        form->Button1->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 2; ++i) unfocused[i] = sliders[i]->grab().toImage();
        // Each slider is focused in turn while the other must match its unfocused picture; the
        // second round thus also checks that the first slider drops its focus look.
        for (int i = 0; i < 2; ++i) {
            sliders[i]->setFocus(Qt::TabFocusReason);
            focused[i] = sliders[i]->grab().toImage();
            QCOMPARE(sliders[1 - i]->grab().toImage(), unfocused[1 - i]);
        }
        for (int i = 0; i < 2; ++i) QVERIFY(focused[i] != unfocused[i]);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
