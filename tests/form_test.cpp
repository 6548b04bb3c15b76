// The main window as it starts: layout, colours, fonts and the source-speed read-out.
#include "LayoutProbes.h"
#include "Unit1.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

namespace {

// The read-out of every source-speed position, written with a decimal point.
const char* const readouts[65] = {
    "0.000", "0.031", "0.063", "0.094", "0.125", "0.156", "0.188", "0.219", "0.250", "0.281",
    "0.313", "0.344", "0.375", "0.406", "0.438", "0.469", "0.500", "0.531", "0.563", "0.594",
    "0.625", "0.656", "0.688", "0.719", "0.750", "0.781", "0.813", "0.844", "0.875", "0.906",
    "0.938", "0.969", "1.000", "1.031", "1.063", "1.094", "1.125", "1.156", "1.188", "1.219",
    "1.250", "1.281", "1.313", "1.344", "1.375", "1.406", "1.438", "1.469", "1.500", "1.531",
    "1.563", "1.594", "1.625", "1.656", "1.688", "1.719", "1.750", "1.781", "1.813", "1.844",
    "1.875", "1.906", "1.938", "1.969", "2.000"};

// qRgb sets alpha to 255, so a probe matches only an opaque pixel whose three channels all equal
// the level.
QRgb GrayPixel(int level) { return qRgb(level, level, level); }

}  // namespace

// Each test builds its own TForm1 on the stack and never shows it. Field, Surface and Stopped live
// outside the form, so the tests read them only once a form has been constructed.
class FormTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row, also after a failed one. The default locale is process-wide: a
    // German one left behind would put a comma where keyboardMovesTheReadout expects "0.063".
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Gives 2 x 65 rows. The expected text is position / 32 to three decimals, so position 16 is
    // "0.500" in the C locale and "0,500" in the German one.
    void readoutFollowsScrollBar1_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        for (const auto& [locale, separator] :
             {std::pair{QLocale::c(), "."},
              std::pair{QLocale(QLocale::German, QLocale::Germany), ","}})
            for (int position = 0; position <= 64; ++position)
                QTest::addRow("%d with '%s'", position, separator)
                    << locale << position << QString(readouts[position]).replace(".", separator);
    }
    void readoutFollowsScrollBar1() {
        QFETCH(QLocale, locale);
        QFETCH(int, position);
        QFETCH(QString, expected);
        // Must come before the form is built, as a widget takes up the default locale when it is
        // constructed.
        QLocale::setDefault(locale);
        TForm1 form;
        form.ScrollBar1->setValue(position);
        QCOMPARE(form.Edit1->text(), expected);
    }

    void startShowsZeroSpeed_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("C") << QLocale::c() << "0.000";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "0,000";
    }
    void startShowsZeroSpeed() {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QLocale::setDefault(locale);
        TForm1 form;
        QCOMPARE(form.Edit1->text(), expected);
        // The position at which animation_test expects 16 passes per frame.
        QCOMPARE(form.ScrollBar2->value(), 25);
        QVERIFY(!Stopped);
        QCOMPARE(Field.BackgroundColor, clWhite);
    }

    // Two single steps give 2 / 32 = 0.0625, shown as 0.063; End jumps to the slider's maximum, 64
    // / 32 = 2.
    void keyboardMovesTheReadout() {
        TForm1 form;
        form.ScrollBar1->setFocus();
        QTest::keyClick(form.ScrollBar1, Qt::Key_Right);
        QTest::keyClick(form.ScrollBar1, Qt::Key_Right);
        QCOMPARE(form.Edit1->text(), QString("0.063"));
        QTest::keyClick(form.ScrollBar1, Qt::Key_End);
        QCOMPARE(form.Edit1->text(), QString("2.000"));
    }

    void typingIntoEdit1ChangesNothing() {
        TForm1 form;
        form.ScrollBar1->setValue(16);
        // A copy by value, so that a change to the global field while typing would show in the
        // comparison.
        const WaveField before = Field;
        QTest::keyClicks(form.Edit1, "99");
        QCOMPARE(form.ScrollBar1->value(), 16);
        QCOMPARE(Field.SourceX, before.SourceX);
        QTest::keyClick(form.ScrollBar1, Qt::Key_Right);
        // Position 17 gives 17 / 32 = 0.53125. The exact match also proves that no typed digit is
        // left in the read-out.
        QCOMPARE(form.Edit1->text(), QString("0.531"));
    }

    void surfaceStartsWhite() {
        TForm1 form;
        // Returns from the test on a null Surface, before the loop dereferences it.
        QVERIFY(Surface);
        for (const QPoint p :
             {QPoint(0, 0), QPoint(999, 0), QPoint(0, 499), QPoint(999, 499), QPoint(500, 250)})
            QCOMPARE(Surface->Pixel(p.x(), p.y()), clWhite);
    }

    void labelsFitTheirBoxes() {
        // The form's own family where it is installed (Windows has it), else Liberation Sans.
        const QString formFamily = QFontDatabase::families().contains("MS Sans Serif")
                                       ? "MS Sans Serif"
                                       : "Liberation Sans";
        TForm1 form;
        form.ensurePolished();  // applies the form's style sheet, fonts included
        for (QLabel* label : form.findChildren<QLabel*>()) {
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
            QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
            // QFontInfo names the font really used, while QFont::family() would only repeat the
            // one asked for and hide a substitution.
            QCOMPARE(QFontInfo(label->font()).family(), formFamily);
        }
        // pixelSize() is -1 for a font sized in points, so these checks also require sizes given
        // in pixels.
        QCOMPARE(form.Label1->font().pixelSize(), 16);
        QVERIFY(form.Label1->font().bold());
        QCOMPARE(form.Label4->font().pixelSize(), 13);
        QCOMPARE(form.Label6->font().pixelSize(), 11);
        QCOMPARE(form.Button1->font().pixelSize(), 16);
        QCOMPARE(form.Edit1->font().pixelSize(), 13);
    }

    void windowShowsItsLayout_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("stored size") << QSize(1119, 1117);
        QTest::newRow("resized smaller") << QSize(1060, 660);
        QTest::newRow("resized larger") << QSize(1600, 1200);
    }
    // The same probes, at the same coordinates, must hold at all three sizes: the controls neither
    // move nor stretch with the window.
    void windowShowsItsLayout() {
        QFETCH(QSize, size);
        TForm1 form;
        QCOMPARE(form.windowTitle(), QString("   Schallwandel"));
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        // Leaves the maximized state, just checked, so that the size set next is the one that
        // counts.
        form.setWindowState(Qt::WindowNoState);
        form.resize(size);
        const QImage shot = form.grab().toImage();
        for (const LayoutProbe& p : layoutProbes)
            QVERIFY2(shot.pixel(p.at) == GrayPixel(p.gray),
                     qPrintable(QString("%1 at (%2, %3) is #%4")
                                    .arg(p.what)
                                    .arg(p.at.x())
                                    .arg(p.at.y())
                                    .arg(shot.pixel(p.at) & 0xFFFFFF, 6, 16, QChar('0'))));
        // isHidden() tells whether the button itself was hidden; isVisible() would be false for
        // both, as the form is not shown.
        QVERIFY(!form.Button3->isHidden());
        QVERIFY(form.Button4->isHidden());
        // Both share one place, so e2e_test can click the same point for Pause and for Weiter.
        QCOMPARE(form.Button3->geometry(), form.Button4->geometry());
        QCOMPARE(form.PaintBox1->geometry(), QRect(24, 24, 1000, 500));
        // e2e_test cuts this same rectangle out of its screenshot to compare the read-out.
        QCOMPARE(form.Edit1->geometry(), QRect(608, 548, 41, 20));
    }
};

// Supplies a main that creates the QApplication the widgets need.
QTEST_MAIN(FormTest)
#include "form_test.moc"
