// The window smaller than its layout, as on a small or scaled screen: the layout scrolls,
// unchanged, with scroll bars only where it does not fit; the keyboard focus brings each
// control into view, and a click on a control's visible part still reaches it.
#include "RestoredFrame.h"
#include "Unit1.h"

#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

namespace {

// The layout with its margins: Shape1's bottom-right corner and 16 pixels more.
const QSize layoutSize(1049, 645);

// The window shown at a size of its own, not maximized, and active: Start then has the
// focus and shows its focus frame in every picture taken of it, not only in those taken
// after an activation that came late. Qt's offscreen platform reports the window's states
// once more as it shows it, maximized and then restored, and restored from maximized the
// window places itself at its restored frame a moment later (PlaceRestored); the size is
// set once that has happened, so that the placement cannot undo it on a loaded machine.
void ShowAt(TForm1& form, QSize size) {
    form.setWindowState(Qt::WindowNoState);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QRect placed =
        RestoredFrame(QRect(138, 337, 1119, 1117), form.screen()->availableGeometry())
            .marginsRemoved(form.windowHandle()->frameMargins());
    QTRY_COMPARE(form.geometry(), placed);
    form.resize(size);
}

// Where the control lies in the scroll area's view, in the view's pixels.
QRect InView(const TForm1& form, const QWidget* control) {
    return {control->mapTo(form.Contents->viewport(), QPoint(0, 0)), control->size()};
}

}  // namespace

class SmallWindowTest : public QObject {
    Q_OBJECT

private slots:
    void layoutScrollsUnchanged_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("across");  // whether the horizontal scroll bar shows
        QTest::addColumn<bool>("down");    // whether the vertical one does
        QTest::newRow("just fits") << layoutSize << false << false;
        // A scroll bar takes room from the view, so near the layout's size one brings the other.
        QTest::newRow("one pixel too low and narrow for a scroll bar")
            << layoutSize - QSize(0, 1) << true << true;
        QTest::newRow("one pixel too low") << QSize(1100, 644) << false << true;
        QTest::newRow("one pixel too narrow") << QSize(1048, 700) << true << false;
        QTest::newRow("1366 x 768 at 125 %, maximized") << QSize(1093, 596) << false << true;
        QTest::newRow("1280 x 720 at 125 %, maximized") << QSize(1024, 558) << true << true;
        // (Its view's left edge, scrolled to the end, lies in ScrollBar2's groove: where it
        // cuts through the thumb, Qt's style draws a pixel of the clipped thumb's rounded
        // end a shade lighter.)
        QTest::newRow("tiny") << QSize(300, 200) << true << true;
    }
    void layoutScrollsUnchanged() {
        QFETCH(QSize, size);
        QFETCH(bool, across);
        QFETCH(bool, down);
        TForm1 form;
        ShowAt(form, {1600, 1000});
        const QImage layout = form.grab().toImage();
        form.resize(size);
        QTRY_COMPARE(form.Contents->size(), size);
        QCoreApplication::processEvents();  // the scroll area lays out its bars
        QCOMPARE(form.Contents->horizontalScrollBar()->isVisible(), across);
        QCOMPARE(form.Contents->verticalScrollBar()->isVisible(), down);
        // Scrolled to either end, the view shows the same pixels as the whole layout there.
        const QSize view = form.Contents->viewport()->size();
        for (const bool toEnd : {false, true}) {
            QScrollBar* bars[] = {form.Contents->horizontalScrollBar(),
                                  form.Contents->verticalScrollBar()};
            for (QScrollBar* bar : bars) bar->setValue(toEnd ? bar->maximum() : 0);
            const QPoint offset(bars[0]->value(), bars[1]->value());
            const QSize shown = toEnd ? layoutSize.expandedTo(view) : view;
            QCOMPARE(QRect(offset, view).bottomRight(),
                     QPoint(shown.width() - 1, shown.height() - 1));
            QCOMPARE(form.grab({{0, 0}, view}).toImage(), layout.copy({offset, view}));
        }
        QCOMPARE(form.PaintBox1->geometry(), QRect(24, 24, 1000, 500));
    }

    // Tab walks every control, each shown whole in the view when it takes the focus.
    void focusBringsEachControlIntoView() {
        TForm1 form;
        ShowAt(form, {400, 300});
        const QRect view = form.Contents->viewport()->rect();
        QStringList walked;
        for (int press = 0; press < 6; ++press) {
            QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
            QWidget* focused = form.focusWidget();
            walked << focused->objectName();
            QVERIFY2(view.contains(InView(form, focused)), qPrintable(focused->objectName()));
        }
        QCOMPARE(walked, (QStringList{"Button2", "Button3", "ScrollBar1", "ScrollBar2", "Edit1",
                                      "Button1"}));
        form.Contents->verticalScrollBar()->setValue(0);
        form.Button2->setFocus(Qt::OtherFocusReason);  // as when Pause gives way to Weiter
        QVERIFY(view.contains(InView(form, form.Button2)));
    }

    // Ende at the view's lower edge, with only its top showing: the click ends the program
    // rather than scroll Ende away from under the pointer.
    void clickOnAPartlyShownControl() {
        TForm1 form;
        ShowAt(form, {1100, 570});
        form.Contents->verticalScrollBar()->setValue(0);
        const QRect ende = InView(form, form.Button2);
        QVERIFY(ende.top() < 570 && ende.bottom() >= 570);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(ende.center().x(), 560));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.Contents->verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(SmallWindowTest)
#include "small_window_test.moc"
