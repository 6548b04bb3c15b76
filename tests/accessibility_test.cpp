// The window as assistive technology and the keyboard see it: the window's role and every
// control's accessible name, value and spoken value, the tab order, every command run from the
// keyboard alone, and the keys and the wheel as a Windows user knows them: Return and Enter press
// the focused button, a horizontal slider moves right with Right, Down and Page Down and with the
// wheel turned towards the user, and the focused slider shows that it has the focus.
#include "Accessibility.h"
#include "LoopWatch.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    // A key pressed on the window, as the keyboard sends it: to the focused control.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    // The name of the control that has the focus, found the way assistive technology
    // finds it: from the window's accessible interface down.
    QString Focused() const {
        QAccessibleInterface* focused = Accessible(form.get())->focusChild();
        if (!focused || !focused->state().focused) return "(nothing)";
        return focused->text(QAccessible::Name);
    }
    // The names the focus passes through, one key press each.
    QStringList Walk(int presses, Qt::KeyboardModifiers modifiers) {
        QStringList names;
        for (int press = 0; press < presses; ++press) {
            Press(Qt::Key_Tab, modifiers);
            names << Focused();
        }
        return names;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        InstallAccessibility();
    }
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void controlsCarryTheirNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("Start") << "Button1" << int(QAccessible::Button) << "Start";
        QTest::newRow("Ende") << "Button2" << int(QAccessible::Button) << "Ende";
        QTest::newRow("Pause") << "Button3" << int(QAccessible::Button) << "Pause";
        QTest::newRow("Weiter") << "Button4" << int(QAccessible::Button) << "Weiter";
        QTest::newRow("source speed")
            << "ScrollBar1" << int(QAccessible::ScrollBar) << "Geschwindigkeit der Schallquelle";
        QTest::newRow("simulation speed")
            << "ScrollBar2" << int(QAccessible::ScrollBar) << "Simulationsgeschwindigkeit";
        QTest::newRow("read-out") << "Edit1" << int(QAccessible::EditableText)
                                  << "Geschwindigkeit der Schallquelle in c";
        QTest::newRow("window") << "Form1" << int(QAccessible::Window) << "   Schallwandel";
    }
    void controlsCarryTheirNames() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QWidget* widget = control == "Form1" ? form.get() : form->findChild<QWidget*>(control);
        QAccessibleInterface* accessible = Accessible(widget);
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void scrollBarsAreLabelledByTheirLabels_data() {
        QTest::addColumn<QString>("scrollBar");
        QTest::addColumn<QString>("label");
        QTest::newRow("source speed") << "ScrollBar1"
                                      << "Label1";
        QTest::newRow("simulation speed") << "ScrollBar2"
                                          << "Label2";
    }
    void scrollBarsAreLabelledByTheirLabels() {
        QFETCH(QString, scrollBar);
        QFETCH(QString, label);
        auto* labelWidget = form->findChild<QLabel*>(label);
        QAccessibleInterface* accessible = Accessible(form->findChild<QWidget*>(scrollBar));
        QCOMPARE(accessible->text(QAccessible::Name), labelWidget->text().trimmed());
        bool labelled = false;
        for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
            labelled |= other->object() == labelWidget;
        QVERIFY(labelled);
    }

    // The source-speed bar's value is the speed in c, the simulation speed's its position.
    void valuesAreReadOut() {
        auto value = [](QWidget* w) { return Accessible(w)->valueInterface()->currentValue(); };
        auto maximum = [](QWidget* w) { return Accessible(w)->valueInterface()->maximumValue(); };
        QCOMPARE(value(form->ScrollBar1).toDouble(), 0.0);
        QCOMPARE(value(form->ScrollBar2).toInt(), 25);
        QCOMPARE(maximum(form->ScrollBar1).toDouble(), 2.0);
        QCOMPARE(maximum(form->ScrollBar2).toInt(), 50);
        QCOMPARE(Accessible(form->ScrollBar1)->valueInterface()->minimumValue().toDouble(), 0.0);
        QCOMPARE(Accessible(form->Edit1)->text(QAccessible::Value), QString("0.000"));
        form->ScrollBar1->setFocus();
        for (int step = 0; step < 16; ++step) Press(Qt::Key_Right);
        QCOMPARE(value(form->ScrollBar1).toDouble(), 0.5);
        QCOMPARE(Accessible(form->ScrollBar1)->text(QAccessible::Value), QString("0.500 c"));
        QCOMPARE(Accessible(form->Edit1)->text(QAccessible::Value), QString("0.500"));
    }

    // A speed in c set through the source-speed bar's value moves the bar to the nearest
    // position within its range; what is not a finite number leaves it where it is.
    void sourceSpeedIsSetInC_data() {
        QTest::addColumn<QVariant>("speed");
        QTest::addColumn<int>("position");  // from position 10
        QTest::newRow("0.5 c") << QVariant(0.5) << 16;
        QTest::newRow("one step") << QVariant(1 / 32.0) << 1;
        QTest::newRow("nearer the step below") << QVariant(0.04) << 1;
        QTest::newRow("nearer the step above") << QVariant(0.05) << 2;
        QTest::newRow("2 c") << QVariant(2.0) << 64;
        QTest::newRow("past 2 c") << QVariant(3.125) << 64;
        QTest::newRow("far past 2 c") << QVariant(1e300) << 64;
        QTest::newRow("below 0") << QVariant(-0.15625) << 0;
        QTest::newRow("far below 0") << QVariant(-1e300) << 0;
        QTest::newRow("not a number") << QVariant(qQNaN()) << 10;
        QTest::newRow("infinite") << QVariant(qInf()) << 10;
        QTest::newRow("a word") << QVariant("schnell") << 10;
    }
    void sourceSpeedIsSetInC() {
        QFETCH(QVariant, speed);
        QFETCH(int, position);
        form->ScrollBar1->setValue(10);
        Accessible(form->ScrollBar1)->valueInterface()->setCurrentValue(speed);
        QCOMPARE(form->ScrollBar1->value(), position);
        QCOMPARE(form->Edit1->text(), SpeedReadout(position, "."));
    }

    // The accessibility bridges' increase and decrease add the minimum step to the value
    // and set it back: on either bar that must move the bar by one position.
    void aMinimumStepMovesOnePosition_data() {
        QTest::addColumn<QString>("slider");
        QTest::newRow("source speed") << "ScrollBar1";
        QTest::newRow("simulation speed") << "ScrollBar2";
    }
    void aMinimumStepMovesOnePosition() {
        QFETCH(QString, slider);
        auto* scrollBar = form->findChild<QScrollBar*>(slider);
        QAccessibleValueInterface* value = Accessible(scrollBar)->valueInterface();
        scrollBar->setValue(10);
        for (const int direction : {+1, -1}) {
            value->setCurrentValue(value->currentValue().toDouble() +
                                   direction * value->minimumStepSize().toDouble());
            QCOMPARE(scrollBar->value(), 10 + direction);
            scrollBar->setValue(10);
        }
    }

    // What a screen reader says for a slider's value: the source speed in c, as the read-out
    // shows it, and the simulation speed between langsam and schnell.
    void spokenValuesFollowTheSliders_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("source speed at start") << "ScrollBar1" << -1 << "0.000 c";
        QTest::newRow("source speed one step") << "ScrollBar1" << 1 << "0.031 c";
        QTest::newRow("source speed 2 c") << "ScrollBar1" << 64 << "2.000 c";
        QTest::newRow("simulation speed at start") << "ScrollBar2" << -1 << "25 von 50";
        QTest::newRow("simulation speed langsam") << "ScrollBar2" << 0 << "0 von 50, langsam";
        QTest::newRow("simulation speed schnell") << "ScrollBar2" << 50 << "50 von 50, schnell";
    }
    void spokenValuesFollowTheSliders() {
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(QString, spoken);
        auto* scrollBar = form->findChild<QScrollBar*>(slider);
        if (position >= 0) scrollBar->setValue(position);
        QCOMPARE(Accessible(scrollBar)->text(QAccessible::Description), spoken);
        if (slider != "ScrollBar1") return;
        QCOMPARE(spoken, form->Edit1->text() + " c");
        QCOMPARE(Accessible(scrollBar)->text(QAccessible::Value), spoken);
    }

    // What a screen reader says of the drawing area follows the source speed, in German
    // whatever the locale (here C, whose read-out says 0.500): the scene with the speed in c
    // and, past c, the Mach cone's half-angle.
    void drawingAreaDescribesTheScene_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("says");
        QTest::newRow("at rest at start") << -1 << "ruhenden Schallquelle (0,000 c)";
        QTest::newRow("0.5 c") << 16 << "mit 0,500 c nach rechts";
        QTest::newRow("c") << 32 << "treffen sich an der Quelle";
        QTest::newRow("2 c") << 64 << "halben Öffnungswinkel 30,0 Grad";
    }
    void drawingAreaDescribesTheScene() {
        QFETCH(int, position);
        QFETCH(QString, says);
        if (position >= 0) {
            form->ScrollBar1->setFocus();
            for (int step = 0; step < position; ++step) Press(Qt::Key_Right);
        }
        QCOMPARE(form->ScrollBar1->value(), std::max(position, 0));
        QAccessibleInterface* area = Accessible(form->PaintBox1);
        QCOMPARE(area->role(), QAccessible::Graphic);
        QCOMPARE(area->text(QAccessible::Name), "Wellenbild");
        const QString described = area->text(QAccessible::Description);
        QVERIFY2(described.contains(says), qPrintable(described));
    }

    // Where no keyboard or pointer is at hand, the drawing area's action switches full
    // screen as F11 does, and names F11 as its key.
    void drawingAreaSwitchesFullScreen() {
        QAccessibleActionInterface* actions = Accessible(form->PaintBox1)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains("Vollbild"));
        QCOMPARE(actions->keyBindingsForAction("Vollbild"), QStringList{"F11"});
        actions->doAction("Vollbild");
        QTRY_VERIFY(form->isFullScreen());
        actions->doAction("Vollbild");
        QTRY_VERIFY(!form->isFullScreen());
    }

    void tabWalksTheControlsInOrder_data() {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("toggle");
        QTest::newRow("Pause showing") << false << "Pause";
        QTest::newRow("Weiter showing") << true << "Weiter";
    }
    void tabWalksTheControlsInOrder() {
        QFETCH(bool, paused);
        QFETCH(QString, toggle);
        if (paused) Click(form->Button3);
        form->Button1->setFocus(Qt::TabFocusReason);
        const QStringList forward = {"Ende",
                                     toggle,
                                     "Geschwindigkeit der Schallquelle",
                                     "Simulationsgeschwindigkeit",
                                     "Geschwindigkeit der Schallquelle in c",
                                     "Start",
                                     "Ende"};
        QCOMPARE(Walk(7, Qt::NoModifier), forward);
        QCOMPARE(Walk(3, Qt::ShiftModifier),
                 (QStringList{"Start", "Geschwindigkeit der Schallquelle in c",
                              "Simulationsgeschwindigkeit"}));
    }

    // Start, Pause, Weiter, both sliders and Ende, with the keyboard alone.
    void everyCommandRunsFromTheKeyboard() {
        QCOMPARE(Focused(), QString("Start"));  // the first control has the focus at start
        for (int step = 0; step < 4; ++step) Press(Qt::Key_Tab);
        QCOMPARE(Focused(), QString("Simulationsgeschwindigkeit"));
        Press(Qt::Key_End);
        QCOMPARE(form->ScrollBar2->value(), 50);
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        for (int step = 0; step < 16; ++step) Press(Qt::Key_Right);
        QCOMPARE(form->Edit1->text(), QString("0.500"));
        for (int step = 0; step < 3; ++step) Press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), QString("Start"));
        {
            LoopWatch watch(*form);
            watch.After(20, [&] { Press(Qt::Key_Tab); });
            watch.After(21, [&] { Press(Qt::Key_Tab); });
            watch.After(22, [&] { Press(Qt::Key_Space); });  // on Pause
            Press(Qt::Key_Space);                            // on Start: runs until Pause
            QCOMPARE(watch.passes, 22);                      // Pause's refresh runs no pass
            QVERIFY(watch.framePasses.size() >= 2);
        }
        QVERIFY(form->Button3->isHidden());
        QCOMPARE(Focused(), QString("Weiter"));  // the focus stays on the toggle
        const double pausedAt = Field.SourceX;
        {
            LoopWatch watch(*form);
            watch.After(20, [&] { Press(Qt::Key_Space); });  // on Pause again
            Press(Qt::Key_Space);                            // on Weiter
            QCOMPARE(watch.passes, 20);
        }
        QVERIFY(Field.SourceX > pausedAt);
        QCOMPARE(Focused(), QString("Weiter"));
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), QString("Ende"));
        Press(Qt::Key_Space);
        QVERIFY(!form->isVisible());
    }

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
        if (button == "Weiter") Click(form->Button3);
        QPushButton* focused = button == "Start"    ? form->Button1
                               : button == "Pause"  ? form->Button3
                               : button == "Weiter" ? form->Button4
                                                    : form->Button2;
        focused->setFocus(Qt::TabFocusReason);
        LoopWatch watch(*form);
        watch.After(5, [&] { Click(form->Button3); });  // a run started by the key pauses
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (button == "Start" || button == "Weiter") {
            QCOMPARE(watch.passes, 5);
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
        for (int i = 0; i < 2; ++i) {
            sliders[i]->setFocus(Qt::TabFocusReason);
            focused[i] = sliders[i]->grab().toImage();
            QCOMPARE(sliders[1 - i]->grab().toImage(), unfocused[1 - i]);
        }
        for (int i = 0; i < 2; ++i) QVERIFY(focused[i] != unfocused[i]);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
