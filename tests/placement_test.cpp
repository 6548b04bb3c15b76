// Where the window goes when it is restored from maximized: the stored outer frame where
// the screen shows the whole layout there, else moved and shrunk onto the screen.
#include "RestoredFrame.h"

#include <QtTest>

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void restoredFrame_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QRect stored(138, 337, 1119, 1117);
        QTest::newRow("1600 x 1000: the layout ends 14 px above the bottom")
            << QRect(0, 0, 1600, 1000) << stored;
        QTest::newRow("1920 x 1200 below a 30 px panel") << QRect(0, 30, 1920, 1170) << stored;
        QTest::newRow("1600 x 985: Shape1's bottom edge would be cut")
            << QRect(0, 0, 1600, 985) << QRect(138, 0, 1119, 985);
        QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768) << QRect(138, 0, 1119, 768);
        QTest::newRow("1280 x 720 below a 27 px panel")
            << QRect(0, 27, 1280, 693) << QRect(138, 27, 1119, 693);
        QTest::newRow("1024 x 768: moved left as well")
            << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
        QTest::newRow("a second screen to the right")
            << QRect(1920, 0, 1366, 768) << QRect(1920, 0, 1119, 768);
    }
    void restoredFrame() {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect shape1(16, 16, 1017, 613);
        const QMargins frame(1, 20, 1, 5);
        QCOMPARE(RestoredFrame(QRect(138, 337, 1119, 1117), available, shape1, frame), expected);
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
