// The window in full screen on a projector's screen (one run for 1920 x 1080, one for
// 1280 x 720): every control at its stored place, size and font times one factor, the
// whole centred; the Surface shown at that factor; F11, a double-click on the drawing
// area and Esc switching; and the stored layout back exactly on leaving.
#include "Surface.h"
#include "TShape.h"
#include "Unit1.h"

#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <vector>

namespace {

// The layout with its margins: Shape1's bottom-right corner and 16 pixels more.
const QSize layoutSize(1049, 645);

// What each control is at 1:1: its place, its font and, for a shape, its outline.
struct Control {
    QWidget* widget;
    QRect geometry;
    QFont font;
    int penWidth;
};

std::vector<Control> Controls(TForm1& form) {
    std::vector<Control> controls;
    for (QWidget* widget :
         form.Contents->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* shape = qobject_cast<TShape*>(widget);
        controls.push_back(
            {widget, widget->geometry(), widget->font(), shape ? shape->penWidth() : 0});
    }
    return controls;
}

void ShowMaximized(TForm1& form) {
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Whether the window fills the screen in full screen, once it has been given its size.
bool FillsScreen(TForm1& form) {
    return form.isFullScreen() && form.size() == form.screen()->size();
}

// The Surface with a few fronts and the source, so that a pixel shown from the wrong
// place shows.
void DrawFronts() {
    ClearSurface(*Surface);
    for (int radius : {20, 60, 140, 230})
        DrawCircle(*Surface, 300 + radius, 250, radius, Gray(std::uint8_t(radius)));
}

// The drawing area's middle, in the window's pixels: a tap's place at any scale.
QPoint Middle(TForm1& form) {
    return form.PaintBox1->mapTo(&form, form.PaintBox1->rect().center());
}

QImage SurfaceImage() {
    return QImage(reinterpret_cast<const uchar*>(Surface->Bits()), Surface->Width(),
                  Surface->Height(), QImage::Format_RGB32);
}

}  // namespace

class FullScreenTest : public QObject {
    Q_OBJECT

    QPointingDevice* touchScreen = QTest::createTouchDevice();

private slots:
    void factor_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("factor");
        // The height bounds on the wide screens: the form is 1049 x 645.
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1080.0 / 645;
        QTest::newRow("1280 x 720") << QSize(1280, 720) << 720.0 / 645;
        QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 2160.0 / 645;
        QTest::newRow("1024 x 768: the width bounds") << QSize(1024, 768) << 1024.0 / 1049;
        QTest::newRow("the form's own size") << layoutSize << 1.0;
    }
    void factor() {
        QFETCH(QSize, screen);
        QFETCH(double, factor);
        QCOMPARE(FullScreenLayout::Factor(layoutSize, screen), factor);
    }

    void theFormIsTheStoredLayout() {
        TForm1 form;
        QCOMPARE(form.Contents->widget()->minimumSize(), layoutSize);
    }

    // Every control at its stored place, size, font size and outline times the factor; the
    // drawing area's place worked out by hand for this screen: at 1920 x 1080 the factor is
    // 1080 / 645 = 1.674, the form 1756 x 1080 from x = 82 and the drawing area from
    // 24 * 1.674 = 40 to 1024 * 1.674 = 1715 (its Surface 1674 pixels wide); at 1280 x 720
    // 720 / 645 = 1.116, the form 1171 x 720 from x = 54.
    void everyControlScaled() {
        TForm1 form;
        ShowMaximized(form);
        const std::vector<Control> stored = Controls(form);
        QTest::keyClick(&form, Qt::Key_F11);
        QTRY_VERIFY(FillsScreen(form));
        const QSize screen = form.screen()->size();
        const qreal factor = FullScreenLayout::Factor(layoutSize, screen);
        QCOMPARE(form.FullScreen->Scale(), factor);
        const QRect drawingArea = screen == QSize(1920, 1080)  ? QRect(122, 40, 1675, 837)
                                  : screen == QSize(1280, 720) ? QRect(81, 27, 1116, 558)
                                                               : QRect();
        QVERIFY2(!drawingArea.isEmpty(), "the test knows only 1920 x 1080 and 1280 x 720");
        QCOMPARE(form.PaintBox1->geometry(), drawingArea);
        const QPoint offset((screen.width() - qRound(layoutSize.width() * factor)) / 2,
                            (screen.height() - qRound(layoutSize.height() * factor)) / 2);
        for (const Control& control : stored) {
            const char* name = qPrintable(control.widget->objectName());
            // Each edge scaled and rounded, so that controls touching at 1:1 still touch.
            const QRect& at = control.geometry;
            const QPoint topLeft(qRound(at.left() * factor), qRound(at.top() * factor));
            const QPoint end(qRound((at.right() + 1) * factor), qRound((at.bottom() + 1) * factor));
            QCOMPARE_EQ(control.widget->geometry(),
                        QRect(topLeft + offset, end + offset - QPoint(1, 1)));
            QVERIFY2(control.font.pixelSize() > 0, name);
            QCOMPARE_EQ(control.widget->font().pixelSize(),
                        qRound(control.font.pixelSize() * factor));
            QCOMPARE_EQ(control.widget->font().bold(), control.font.bold());
            QCOMPARE_EQ(control.widget->font().family(), control.font.family());
            if (auto* shape = qobject_cast<TShape*>(control.widget))
                QCOMPARE_EQ(shape->penWidth(), qRound(control.penWidth * factor));
        }
        // What lies within a shape's outline at 1:1 still does, so that no control is drawn
        // over an outline.
        for (const Control& shape : stored) {
            if (!qobject_cast<TShape*>(shape.widget)) continue;
            const auto inner = [](const QRect& rect, int pen) {
                return rect.adjusted(pen, pen, -pen, -pen);
            };
            const int pen = static_cast<TShape*>(shape.widget)->penWidth();
            for (const Control& control : stored)
                if (!qobject_cast<TShape*>(control.widget) &&
                    inner(shape.geometry, shape.penWidth).contains(control.geometry))
                    QVERIFY2(
                        inner(shape.widget->geometry(), pen).contains(control.widget->geometry()),
                        qPrintable(control.widget->objectName() + " over the outline of " +
                                   shape.widget->objectName()));
        }
        // The whole form lies on the screen, its margins of gray included.
        QVERIFY(!form.Contents->horizontalScrollBar()->isVisible());
        QVERIFY(!form.Contents->verticalScrollBar()->isVisible());
    }

    // The drawing area shows the Surface as drawImage scales it by the factor, pixel for
    // pixel, both when the loop copies it and when the window paints by itself.
    void surfaceShownScaled() {
        TForm1 form;
        ShowMaximized(form);
        QTest::keyClick(&form, Qt::Key_F11);
        QTRY_VERIFY(FillsScreen(form));
        DrawFronts();
        QImage surface = SurfaceImage();
        form.PaintBox1->CopyImage(surface);
        const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage expected = shown;
        {
            QPainter painter(&expected);
            painter.translate(form.PaintBox1->mapTo(&form, QPoint(0, 0)));
            painter.scale(form.FullScreen->Scale(), form.FullScreen->Scale());
            painter.drawImage(0, 0, surface);
        }
        const QRect box = form.PaintBox1->geometry();
        QCOMPARE(shown.copy(box), expected.copy(box));
        // A front 2 pixels wide shows 3 or 4 pixels wide at 1.67, none blurred: only the
        // Surface's own grays are in the picture, as far as the scaled Surface reaches (at
        // 1920 x 1080 the box's last column lies beyond 1000 * 1.674 and shows the form's
        // gray beneath, as the column between the drawing area and its frame does at 1:1).
        QSet<QRgb> grays;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) grays.insert(surface.pixel(x, y));
        const qreal scale = form.FullScreen->Scale();
        const QImage area =
            shown.copy(QRect(box.topLeft(), QSize(qRound(surface.width() * scale),
                                                  qRound(surface.height() * scale))));
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                QVERIFY2(grays.contains(area.pixel(x, y)),
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
    }

    void switches_data() {
        QTest::addColumn<QString>("enter");
        QTest::addColumn<QString>("leave");
        QTest::newRow("F11, F11") << "F11"
                                  << "F11";
        QTest::newRow("F11, Esc") << "F11"
                                  << "Esc";
        QTest::newRow("double-click, double-click") << "double-click"
                                                    << "double-click";
        QTest::newRow("double-click, Esc") << "double-click"
                                           << "Esc";
    }
    // Leaving full screen brings back the stored layout exactly, its fonts and the drawing
    // area's picture one to one included, and the maximized window it was.
    void switches() {
        QFETCH(QString, enter);
        QFETCH(QString, leave);
        TForm1 form;
        ShowMaximized(form);
        DrawFronts();
        const QImage surface = SurfaceImage();  // kept by the drawing area
        form.PaintBox1->CopyImage(surface);
        const std::vector<Control> stored = Controls(form);
        const QImage before = form.grab().toImage().copy(QRect(QPoint(0, 0), layoutSize));
        auto press = [&](const QString& how) {
            if (how == "F11")
                QTest::keyClick(&form, Qt::Key_F11);
            else if (how == "Esc")
                QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
            else if (how == "double tap")
                for (int tap = 0; tap < 2; ++tap) {
                    QTest::touchEvent(&form, touchScreen).press(0, Middle(form));
                    QTest::touchEvent(&form, touchScreen).release(0, Middle(form));
                }
            else
                QTest::mouseDClick(form.PaintBox1, Qt::LeftButton, {}, QPoint(300, 200));
        };
        QTest::keyClick(&form, Qt::Key_Escape);  // outside full screen, Esc does nothing
        QVERIFY(!form.isFullScreen());
        press(enter);
        QTRY_VERIFY(FillsScreen(form));
        QVERIFY(form.FullScreen->Scale() > 1);
        press(leave);
        QTRY_VERIFY(!form.isFullScreen());
        QVERIFY(form.isMaximized());
        QCOMPARE(form.FullScreen->Scale(), 1.0);
        for (const Control& control : stored) {
            QCOMPARE_EQ(control.widget->geometry(), control.geometry);
            QCOMPARE_EQ(control.widget->font(), control.font);
            if (auto* shape = qobject_cast<TShape*>(control.widget))
                QCOMPARE_EQ(shape->penWidth(), control.penWidth);
        }
        // (Qt's offscreen platform gives the maximized window the screen's whole size when it
        // leaves full screen, without the frame it had: the layout is compared, not the window.)
        QCOMPARE(form.grab().toImage().copy(QRect(QPoint(0, 0), layoutSize)), before);
    }
};

QTEST_MAIN(FullScreenTest)
#include "fullscreen_test.moc"
