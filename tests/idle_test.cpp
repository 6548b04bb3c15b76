// The window at rest does nothing: in every style Qt has here (on Windows its native one,
// which pulses a default button for as long as that has the focus), with the focus on a
// button or a slider, before a run and after Pause, no timer fires, nothing is repainted
// and no animation runs.
#include "LoopWatch.h"
#include "Unit1.h"

#include <QAbstractAnimation>
#include <QStyleFactory>
#include <QtTest>

#include <map>

namespace {

// Counts, by type, the events of the kinds that a window at rest never gets.
class RestWatch : public QObject {
public:
    RestWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~RestWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::map<QEvent::Type, int> seen;

    // The events seen, as "Timer x 12, Paint x 3"; empty when there were none.
    QString Report() const {
        QStringList parts;
        for (const auto& [type, count] : seen)
            parts << QString("%1 x %2").arg(QDebug::toString(type)).arg(count);
        return parts.join(", ");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Timer:
        case QEvent::UpdateRequest:
        case QEvent::Paint:
        case QEvent::StyleAnimationUpdate: ++seen[event->type()]; break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class IdleTest : public QObject {
    Q_OBJECT

private slots:
    void restingWindowDoesNothing_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("paused");
        for (const QString& style : QStyleFactory::keys()) {
            const QByteArray name = style.toUtf8();
            for (const char* control : {"Button1", "Button2", "Button3", "ScrollBar1"})
                QTest::addRow("%s, %s before a run", name.data(), control)
                    << style << control << false;
            for (const char* control : {"Button1", "Button4"})
                QTest::addRow("%s, %s after Pause", name.data(), control)
                    << style << control << true;
        }
    }
    void restingWindowDoesNothing() {
        QFETCH(QString, style);
        QFETCH(QString, focused);
        QFETCH(bool, paused);
        QApplication::setStyle(QStyleFactory::create(style));
        TForm1 form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (paused) {
            LoopWatch watch(form);
            watch.After(3, [&] { Click(form.Button3); });
            Click(form.Button1);
        }
        auto* control = form.findChild<QWidget*>(focused);
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        QTest::qWait(200);  // the repaints of the focus change

        RestWatch watch;
        QTest::qWait(500);  // a style's animation would show within a few frames
        QVERIFY2(watch.seen.empty(), qPrintable("the resting window got " + watch.Report()));
        for (const auto* animation : form.findChildren<QAbstractAnimation*>())
            QVERIFY2(
                animation->state() != QAbstractAnimation::Running,
                qPrintable(QString("an animation runs on ") + animation->parent()->objectName()));
    }
};

QTEST_MAIN(IdleTest)
#include "idle_test.moc"
