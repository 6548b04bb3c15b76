// The drawing area's picture on a screen that scales (QT_SCALE_FACTOR, one run per factor):
// pixel for pixel what QPainter::drawImage of the image itself puts there, at offsets that
// fall on and between device pixels, for a lone paint box and for the window's own, when
// the image is copied and when the window paints by itself (repainted, resized, scrolled).
#include "Surface.h"
#include "TPaintBox.h"
#include "Unit1.h"

#include <QBackingStore>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

namespace {

// What the window shows, in device pixels: its backing store, which the raster backing
// stores keep as an image.
QImage Grab(QWidget& window) {
    QPaintDevice* device = window.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image) return {};
    QImage shown = static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

// The window's picture with image drawn onto the paint box by drawImage, through the
// transform that a painter on the paint box has, within the part of the box in view.
QImage DrawnByQt(const QImage& before, QWidget& window, QWidget& box, const QImage& image) {
    QImage expected = before;
    expected.setDevicePixelRatio(window.devicePixelRatioF());
    QPainter painter(&expected);
    const QPoint offset = box.mapTo(&window, QPoint(0, 0));
    painter.setClipRect(box.visibleRegion().boundingRect().translated(offset));
    painter.translate(offset);
    painter.drawImage(0, 0, image);
    painter.end();
    expected.setDevicePixelRatio(1);
    return expected;
}

// An image whose every pixel differs from its neighbours, so that a pixel taken from the
// wrong column or row shows.
QImage Pattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | (((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF));
    return image;
}

// The first pixel where two pictures differ, or "" where none does.
QString FirstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size())
        return QStringLiteral("size %1 x %2, expected %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2): %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return {};
}

// The Surface's pixels, as the screen takes them.
QImage SurfaceImage() {
    return QImage(reinterpret_cast<const uchar*>(Surface->Bits()), Surface->Width(),
                  Surface->Height(), QImage::Format_RGB32);
}

QImage WhiteImage(QSize size) {
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

// Where the window's drawing area shows something else than the Surface: the first pixel
// that changes when drawImage puts the Surface there, or "" where none does.
QString SurfaceMissing(TForm1& form) {
    const QImage shown = Grab(form);
    return FirstDifference(shown, DrawnByQt(shown, form, *form.PaintBox1, SurfaceImage()));
}

// How the window is made to paint its drawing area by itself, with no copy of the loop.
enum class Repaint { Window, Resize, Scroll, ScrollDuringRun };

}  // namespace

class PaintBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qInfo("QT_SCALE_FACTOR=%s, device pixel ratio %g", qgetenv("QT_SCALE_FACTOR").constData(),
              qApp->devicePixelRatio());
    }

    void MatchesDrawImage_data() {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("size");
        QTest::newRow("form's place") << QPoint(24, 24) << QSize(1000, 500);
        QTest::newRow("odd place") << QPoint(25, 7) << QSize(1000, 500);
        QTest::newRow("odd size") << QPoint(3, 1) << QSize(333, 77);
    }

    // Copies, changed and unchanged, show what drawImage shows.
    void MatchesDrawImage() {
        QFETCH(QPoint, offset);
        QFETCH(QSize, size);
        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(200, 0, 200)));
        window.resize(size + QSize(2 * offset.x() + 5, 2 * offset.y() + 5));
        TPaintBox box(&window);
        box.setGeometry(QRect(offset, size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = Grab(window);
        const QImage image = Pattern(size), expected = DrawnByQt(before, window, box, image);
        box.CopyImage(image);
        QCOMPARE(FirstDifference(Grab(window), expected), QString());
        box.CopyImage(image, false);
        QCOMPARE(FirstDifference(Grab(window), expected), QString());
        // Another image of the same size, and the first again.
        const QImage turned = image.mirrored(true, true);
        box.CopyImage(turned);
        QCOMPARE(FirstDifference(Grab(window), DrawnByQt(before, window, box, turned)), QString());
        box.CopyImage(image);
        QCOMPARE(FirstDifference(Grab(window), expected), QString());
    }

    // A paint of the box's own shows the image as it is then, also when it has changed
    // since the last copy; a copy after it that says "unchanged" shows the same.
    void RepaintShowsTheImageAsItIsNow() {
        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(200, 0, 200)));
        window.resize(1000 + 2 * 25 + 5, 500 + 2 * 7 + 5);
        TPaintBox box(&window);
        box.setGeometry(QRect(QPoint(25, 7), QSize(1000, 500)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = Grab(window);
        QImage image = Pattern(box.size());
        box.CopyImage(image);
        box.repaint();
        QCOMPARE(FirstDifference(Grab(window), DrawnByQt(before, window, box, image)), QString());
        image = image.mirrored(true, true);  // the same image object, with other pixels
        box.repaint();
        const QImage expected = DrawnByQt(before, window, box, image);
        QCOMPARE(FirstDifference(Grab(window), expected), QString());
        box.CopyImage(image, false);
        QCOMPARE(FirstDifference(Grab(window), expected), QString());
    }

    void PausedPictureStays_data() {
        QTest::addColumn<Repaint>("repaint");
        QTest::newRow("window repainted") << Repaint::Window;
        QTest::newRow("window resized") << Repaint::Resize;
        QTest::newRow("view scrolled") << Repaint::Scroll;
        QTest::newRow("view scrolled during the run") << Repaint::ScrollDuringRun;
    }

    // Paused, the drawing area keeps showing the Surface whenever the window paints it by
    // itself; so does a scroll of the view between two copies of a run.
    void PausedPictureStays() {
        QFETCH(Repaint, repaint);
        const bool scrolls = repaint == Repaint::Scroll || repaint == Repaint::ScrollDuringRun;
        TForm1 form;
        form.setWindowState(Qt::WindowNoState);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The window is placed again once its frame is known.
        QTest::qWait(300);
        // Smaller than the layout, the view scrolls; the fronts around (20, 250) stay in it.
        QScrollBar* bar = form.Contents->verticalScrollBar();
        if (scrolls) {
            form.resize(700, 420);
            QTRY_VERIFY(bar->maximum() > 100);
        }
        form.ScrollBar1->setValue(16);
        form.Clock = PassCountingClock{};  // a pass a refresh
        form.RefreshIntervalMs = 0;
        int passes = 0;
        QString duringRun;
        form.PassObserver = [&] {
            if (++passes < 600) return;
            if (repaint == Repaint::ScrollDuringRun) {
                bar->setValue(bar->value() + 37);  // painted at once, before the next copy
                duringRun = SurfaceMissing(form);
            }
            form.Button3Click();
        };
        form.Button1Click();
        form.PassObserver = nullptr;
        QVERIFY(SurfaceImage() != WhiteImage(SurfaceImage().size()));
        QCOMPARE(SurfaceMissing(form), QString());
        switch (repaint) {
        case Repaint::Window: form.repaint(); break;
        case Repaint::Resize: {
            const QSize shownBefore = Grab(form).size();
            form.resize(form.size() - QSize(31, 17));
            QTRY_VERIFY(Grab(form).size() != shownBefore);
            break;
        }
        case Repaint::Scroll: bar->setValue(bar->value() + 37); break;
        case Repaint::ScrollDuringRun: QCOMPARE(duringRun, QString()); break;
        }
        QTRY_COMPARE(SurfaceMissing(form), QString());
    }

    // The window's drawing area during a run shows the Surface as drawImage would.
    void WindowShowsTheSurface() {
        TForm1 form;
        form.setWindowState(Qt::WindowNoState);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The window is placed again once its frame is known.
        QTest::qWait(300);
        const QImage before = Grab(form);
        form.Clock = PassCountingClock{};  // a pass a refresh
        form.RefreshIntervalMs = 0;
        int passes = 0;
        form.PassObserver = [&] {
            if (++passes == 100) form.Button3Click();
        };
        form.Button1Click();
        form.PassObserver = nullptr;
        QCOMPARE(
            FirstDifference(Grab(form), DrawnByQt(before, form, *form.PaintBox1, SurfaceImage())),
            QString());
    }
};

QTEST_MAIN(PaintBoxTest)
#include "paintbox_test.moc"
