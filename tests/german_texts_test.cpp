// Qt's own texts in the window are German, like the program's: the context menus of both
// sliders and of the read-out come from Qt's German catalogue, whatever the locale.
#include "GermanQtTexts.h"
#include "Unit1.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// The entries of the open context menu, which is closed then; empty when none is open.
QStringList ReadAndCloseMenu() {
    QStringList entries;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) entries << action->text();
        menu->close();
    }
    return entries;
}

// Opens the widget's context menu as a right click does and reads its entries. A slider's
// menu runs its own event loop until it closes, the edit box's opens and returns at once.
QStringList ContextMenuOf(QWidget* widget) {
    QStringList entries;
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    QObject::connect(&whileOpen, &QTimer::timeout, [&entries] { entries = ReadAndCloseMenu(); });
    whileOpen.start(0);
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
    return entries.isEmpty() ? ReadAndCloseMenu() : entries;
}

}  // namespace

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
    }
    void contextMenus() {
        QFETCH(QString, widget);
        QFETCH(QStringList, expected);
        QCOMPARE(ContextMenuOf(form->findChild<QWidget*>(widget)), expected);
    }
};

QTEST_MAIN(GermanTextsTest)
#include "german_texts_test.moc"
