// Qt's own texts in the window are German, like the program's: the context menus of both
// sliders and of the read-out come from Qt's German catalogue, whatever the locale, and the
// drawing area's offers the picture with the shortcut's name in German.
#include "ContextMenu.h"
#include "GermanQtTexts.h"
#include "Unit1.h"

#include <QtTest>

class GermanTextsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());  // Qt's English locale: the catalogue must win
        QVERIFY(InstallGermanQtTexts(*QCoreApplication::instance()));
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void contextMenus_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QStringList>("expected");
        const QStringList slider = {"Hierher scrollen",       "Linker Rand",
                                    "Rechter Rand",           "Eine Seite nach links",
                                    "Eine Seite nach rechts", "Nach links scrollen",
                                    "Nach rechts scrollen"};
        QTest::newRow("ScrollBar1") << "ScrollBar1" << slider;
        QTest::newRow("ScrollBar2") << "ScrollBar2" << slider;
        QTest::newRow("Edit1") << "Edit1"
                               << QStringList{"&Rückgängig\tStrg+Z",    "Wieder&herstellen\tStrg+Y",
                                              "&Ausschneiden\tStrg+X",  "&Kopieren\tStrg+C",
                                              "Einf&ügen\tStrg+V",      "Löschen",
                                              "Alles auswählen\tStrg+A"};
        QTest::newRow("PaintBox1")
            << "PaintBox1"
            << QStringList{"Bild kopieren\tStrg+C", "Bild speichern unter …\tStrg+S"};
    }
    void contextMenus() {
        QFETCH(QString, widget);
        QFETCH(QStringList, expected);
        QCOMPARE(ContextMenuOf(form->findChild<QWidget*>(widget)), expected);
    }
};

QTEST_MAIN(GermanTextsTest)
#include "german_texts_test.moc"
