// Where the window goes when it is restored from maximized: the stored outer frame where
// it lies within the screen's available area, else fitted into that area and centred.
#include "RestoredFrame.h"

#include <QtTest>

// Qt Test calls restoredFrame_data() first and then restoredFrame() once for each row it added, so
// the two names must stay paired.
class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void restoredFrame_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // The arguments are x, y, width and height, so the frame ends at x = 1257 and y = 337 +
        // 1117 = 1454; an area that ends sooner cannot keep it.
        const QRect stored(138, 337, 1119, 1117);
        QTest::newRow("2560 x 1600: the stored frame lies on the screen")
            << QRect(0, 0, 2560, 1600) << stored;
        QTest::newRow("2560 x 1454: it just fits") << QRect(0, 0, 2560, 1454) << stored;
        QTest::newRow("2560 x 1453: one pixel below the edge, moved to the middle")
            << QRect(0, 0, 2560, 1453) << QRect(720, 168, 1119, 1117);
        // The size fits, but 1454 lies past the area's end at 1200. Centring counts from the
        // area's top: 30 + (1170 - 1117) / 2 = 56, the half pixel dropped.
        QTest::newRow("1920 x 1200 below a 30 px panel: room enough, centred")
            << QRect(0, 30, 1920, 1170) << QRect(400, 56, 1119, 1117);
        QTest::newRow("1920 x 1080: as high as the screen")
            << QRect(0, 0, 1920, 1080) << QRect(400, 0, 1119, 1080);
        QTest::newRow("1600 x 1000") << QRect(0, 0, 1600, 1000) << QRect(240, 0, 1119, 1000);
        QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768) << QRect(123, 0, 1119, 768);
        QTest::newRow("1280 x 720 below a 27 px panel")
            << QRect(0, 27, 1280, 693) << QRect(80, 27, 1119, 693);
        QTest::newRow("1024 x 768: narrower too")
            << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
        // The area's left edge is added to the margin: 1920 + (1366 - 1119) / 2 = 2043.
        QTest::newRow("a second screen to the right")
            << QRect(1920, 0, 1366, 768) << QRect(2043, 0, 1119, 768);
    }
    void restoredFrame() {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect restored = RestoredFrame(QRect(138, 337, 1119, 1117), available);
        QCOMPARE(restored, expected);
        // QCOMPARE returns on a mismatch, so this checks that the row's own expected frame lies
        // inside the area.
        QVERIFY(available.contains(restored));
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
