// The picture for a worksheet: the drawing area's context menu and Ctrl+C put the Surface
// on the clipboard, and "Bild speichern unter …" and Ctrl+S write it as PNG, one pixel to
// one at every screen scale (QT_SCALE_FACTOR, one run per factor); the file name and folder
// offered, saves that fail, and saving during a run, whose loop goes on afterwards.
#include "ContextMenu.h"
#include "FieldState.h"
#include "LoopWatch.h"
#include "PictureExport.h"
#include "Surface.h"
#include "Unit1.h"

#include <QClipboard>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The Surface's pixels as they are now, in an image of their own.
QImage SurfacePixels() {
    return QImage(reinterpret_cast<const uchar*>(Surface->Bits()), Surface->Width(),
                  Surface->Height(), QImage::Format_RGB32)
        .copy();
}

QImage ClipboardPicture() {
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
}

// Chooses the entry of the drawing area's context menu that begins with entry, as a person
// does with the keyboard in the open menu.
void Choose(TForm1& form, const QString& entry) {
    bool found = false;
    WithContextMenu(form.PaintBox1, [&](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (action->text().startsWith(entry)) {
                found = true;
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
    QVERIFY2(found, qPrintable(entry));
}

// Reads and closes every message box as soon as it shows, noting the loop's pass then.
struct MessageWatch {
    explicit MessageWatch(const LoopWatch* loop = nullptr) : loop_(loop) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            texts << box->text();
            passes << (loop_ ? loop_->passes : 0);
            // Not the form's white labels on grey: the box takes none of its style sheet.
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (label->palette().color(label->foregroundRole()) == Qt::white)
                    styledLikeTheForm = true;
            box->button(QMessageBox::Ok)->click();
        });
        timer_.start();
    }
    QStringList texts;
    QList<int> passes;  // the loop's passes as each box showed
    bool styledLikeTheForm = false;

private:
    const LoopWatch* loop_;
    QTimer timer_;
};

enum class Copy { Menu, CtrlC };
enum class After { Pause, Ende, CloseBoxThenPause };

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    QTemporaryDir folder;
    QString answer;  // what the save dialog answers
    QStringList proposed;
    int passesAtDialog = -1, depthAtDialog = -1;
    QImage surfaceAtDialog;
    LoopWatch* loop = nullptr;  // the loop watched while the dialog is asked, if any

    void MakeForm() {
        form.reset();
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->ScrollBar1->setValue(16);
    }

    // A run of some frames, paused, so that the picture has fronts to compare.
    void RunAndPause() {
        LoopWatch watch(*form);
        watch.After(100, [this] { Click(form->Button3); });
        Click(form->Button1);
        QVERIFY(Stopped);
    }

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        AskPicturePath = [this](QWidget*, const QString& proposedPath) {
            proposed << proposedPath;
            passesAtDialog = loop ? loop->passes : -1;
            depthAtDialog = form->RunDepth();
            surfaceAtDialog = SurfacePixels();
            return answer;
        };
    }
    void init() {
        MakeForm();
        proposed.clear();
        answer.clear();
        loop = nullptr;
        QGuiApplication::clipboard()->setText("vorher");
    }
    void cleanup() { form.reset(); }

    void runsAtTheScreensScale() {
        QCOMPARE(form->devicePixelRatioF(),
                 qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    }

    // The clipboard gets the Surface's pixels of the moment, and keeps them while the run
    // goes on drawing.
    void copyPutsTheSurfaceOnTheClipboard_data() {
        QTest::addColumn<Copy>("how");
        QTest::addColumn<bool>("duringARun");
        QTest::newRow("menu, paused") << Copy::Menu << false;
        QTest::newRow("menu, during a run") << Copy::Menu << true;
        QTest::newRow("Ctrl+C, paused") << Copy::CtrlC << false;
        QTest::newRow("Ctrl+C, during a run") << Copy::CtrlC << true;
    }
    void copyPutsTheSurfaceOnTheClipboard() {
        QFETCH(Copy, how);
        QFETCH(bool, duringARun);
        QImage copied, surfaceThen;
        const auto copy = [&] {
            if (how == Copy::Menu)
                Choose(*form, "Bild kopieren");
            else
                QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::ControlModifier);
            copied = ClipboardPicture();
            surfaceThen = SurfacePixels();
        };
        LoopWatch watch(*form);
        if (duringARun) watch.After(60, copy);
        watch.After(100, [this] { Click(form->Button3); });
        Click(form->Button1);
        if (!duringARun) copy();
        QCOMPARE(copied.size(), QSize(SurfaceWidth, SurfaceHeight));
        QCOMPARE(copied, surfaceThen);
        if (duringARun) QVERIFY(surfaceThen != SurfacePixels());  // the run drew on
        QCOMPARE(ClipboardPicture(), surfaceThen);
    }

    // Ctrl+C copies the picture whatever control has the focus, except from a read-out
    // with selected text, which copies that text as a line edit does; Tab selects it all.
    void ctrlCCopiesFromEveryControl_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("byTab");    // reached from the control before it by Tab
        QTest::addColumn<int>("selected");  // characters of the read-out selected
        QTest::addColumn<QString>("text");  // on the clipboard in place of the picture
        QTest::newRow("Start") << "Button1" << false << 0 << "";
        QTest::newRow("Ende") << "Button2" << false << 0 << "";
        QTest::newRow("ScrollBar1") << "ScrollBar1" << false << 0 << "";
        QTest::newRow("ScrollBar2") << "ScrollBar2" << false << 0 << "";
        QTest::newRow("read-out, nothing selected") << "Edit1" << false << 0 << "";
        QTest::newRow("read-out, text selected") << "Edit1" << false << 3 << "0,5";
        QTest::newRow("read-out, reached by Tab") << "Edit1" << true << 0 << "0,500";
    }
    void ctrlCCopiesFromEveryControl() {
        QFETCH(QString, focus);
        QFETCH(bool, byTab);
        QFETCH(int, selected);
        QFETCH(QString, text);
        RunAndPause();
        if (byTab) {
            form->ScrollBar2->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
        } else {
            form->findChild<QWidget*>(focus)->setFocus(Qt::OtherFocusReason);
            form->Edit1->setSelection(0, selected);
        }
        QCOMPARE(QApplication::focusWidget(), form->findChild<QWidget*>(focus));
        QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        if (text.isEmpty()) {
            QCOMPARE(ClipboardPicture(), SurfacePixels());
        } else {
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
            QVERIFY(QGuiApplication::clipboard()->image().isNull());
        }
    }

    void offeredFileNameFollowsTheReadout_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("0, German") << german << 0 << "Schallwandel-0,000c.png";
        QTest::newRow("16, German") << german << 16 << "Schallwandel-0,500c.png";
        QTest::newRow("64, German") << german << 64 << "Schallwandel-2,000c.png";
        QTest::newRow("16, with a decimal point")
            << QLocale::c() << 16 << "Schallwandel-0.500c.png";
    }
    void offeredFileNameFollowsTheReadout() {
        QFETCH(QLocale, locale);
        QFETCH(int, position);
        QFETCH(QString, name);
        QLocale::setDefault(locale);
        MakeForm();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        form->ScrollBar1->setValue(position);
        Choose(*form, "Bild speichern unter");
        QCOMPARE(proposed.size(), 1);
        QCOMPARE(QFileInfo(proposed[0]).fileName(), name);
    }

    // The user's pictures folder where there is one, and the home folder otherwise.
    void offeredFolder_data() {
        QTest::addColumn<bool>("picturesFolder");
        QTest::newRow("with a pictures folder") << true;
        QTest::newRow("without one") << false;
    }
    void offeredFolder() {
        QFETCH(bool, picturesFolder);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(".config"));
        if (picturesFolder) QVERIFY(QDir(home.path()).mkpath("Bilder"));
        QFile dirs(home.filePath(".config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        dirs.close();
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        Choose(*form, "Bild speichern unter");
        qputenv("HOME", oldHome);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        // Windows keeps the pictures folder in its own settings, not under HOME.
        if (pictures != home.filePath("Bilder"))
            QSKIP("the pictures folder does not follow HOME and XDG_CONFIG_HOME here");
        QCOMPARE(proposed.size(), 1);
        QCOMPARE(QFileInfo(proposed[0]).absolutePath(),
                 picturesFolder ? home.filePath("Bilder") : home.path());
    }

    // Saved from the drawing area's menu, or by Ctrl+S from any control.
    void saveWritesThePngOneToOne_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("menu") << "";
        QTest::newRow("Ctrl+S on Start") << "Button1";
        QTest::newRow("Ctrl+S on ScrollBar1") << "ScrollBar1";
        QTest::newRow("Ctrl+S on the read-out") << "Edit1";
    }
    void saveWritesThePngOneToOne() {
        QFETCH(QString, focus);
        RunAndPause();
        answer = folder.filePath("bild.png");
        MessageWatch messages;
        if (focus.isEmpty()) {
            Choose(*form, "Bild speichern unter");
        } else {
            form->findChild<QWidget*>(focus)->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(proposed.size(), 1);
        QCOMPARE(messages.texts, QStringList());
        QImageReader reader(answer);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), QSize(SurfaceWidth, SurfaceHeight));
        QCOMPARE(saved, SurfacePixels());
    }

    void cancelWritesNothing() {
        answer.clear();
        MessageWatch messages;
        Choose(*form, "Bild speichern unter");
        QCOMPARE(proposed.size(), 1);
        QCOMPARE(messages.texts, QStringList());
        QVERIFY(!QFileInfo::exists(proposed[0]) || QFileInfo(proposed[0]).isDir());
    }

    // A save that fails says why in German and leaves the paused run as it was: the wave
    // field, the picture and Weiter going on from there.
    void failedSaveSaysWhyAndKeepsTheRun_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        const QString base = folder.path();
        QTest::newRow("into a missing folder")
            << base + "/fehlt/bild.png"
            << "Den Ordner „" + QDir::toNativeSeparators(base + "/fehlt") + "“ gibt es nicht.";
        QTest::newRow("below a file")
            << base + "/datei/bild.png"
            << "„" + QDir::toNativeSeparators(base + "/datei") + "“ ist kein Ordner.";
        QTest::newRow("onto a folder")
            << base + "/ordner.png"
            << "„" + QDir::toNativeSeparators(base + "/ordner.png") + "“ ist ein Ordner.";
    }
    void failedSaveSaysWhyAndKeepsTheRun() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFile file(folder.filePath("datei"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(folder.path()).mkpath("ordner.png"));
        RunAndPause();
        const FieldState field = StateOf(Field);
        const QImage picture = SurfacePixels();
        answer = path;
        MessageWatch messages;
        Choose(*form, "Bild speichern unter");
        QCOMPARE(messages.texts,
                 QStringList{"Das Bild konnte nicht als „" + QDir::toNativeSeparators(path) +
                             "“ gespeichert werden.\n\n" + reason});
        QVERIFY(!messages.styledLikeTheForm);
        QVERIFY(StateOf(Field) == field);
        QCOMPARE(SurfacePixels(), picture);
        QVERIFY(form->Button4->isVisible());
        LoopWatch watch(*form);
        watch.After(50, [this] { Click(form->Button3); });
        Click(form->Button4);
        QVERIFY(!watch.framePasses.empty());
        QVERIFY(Field.SourceX > field.sourceX);
    }

    // Saving from the menu during a run: the menu and the dialogs hold the loop inside its
    // event processing, the file gets the Surface of that moment, and then the run goes on
    // and Pause, Ende and the close box do what they always do.
    void saveDuringARun_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<After>("after");
        for (const bool fails : {false, true}) {
            const char* saved = fails ? "failed" : "saved";
            QTest::addRow("%s, then Pause", saved) << fails << After::Pause;
            QTest::addRow("%s, then Ende", saved) << fails << After::Ende;
            QTest::addRow("%s, then the close box and Pause", saved)
                << fails << After::CloseBoxThenPause;
        }
    }
    void saveDuringARun() {
        QFETCH(bool, fails);
        QFETCH(After, after);
        answer = fails ? folder.filePath("fehlt/bild.png") : folder.filePath("im-lauf.png");
        LoopWatch watch(*form);
        loop = &watch;
        MessageWatch messages(&watch);
        watch.After(40, [this] { Choose(*form, "Bild speichern unter"); });
        if (after == After::CloseBoxThenPause) watch.After(60, [this] { form->close(); });
        watch.After(80,
                    [this, after] { Click(after == After::Ende ? form->Button2 : form->Button3); });
        Click(form->Button1);
        QCOMPARE(depthAtDialog, 1);
        QCOMPARE(passesAtDialog, 40);
        QCOMPARE(watch.passes, 80);  // the refresh that takes Pause or Ende runs no pass
        QVERIFY(watch.framePasses.back() > passesAtDialog);  // the run went on after the save
        if (fails) {
            QCOMPARE(messages.texts.size(), 1);
            QCOMPARE(messages.passes, QList<int>{passesAtDialog});  // the loop waited for it
        } else {
            QCOMPARE(messages.texts, QStringList());
            QCOMPARE(QImage(answer).convertToFormat(QImage::Format_RGB32), surfaceAtDialog);
        }
        QVERIFY(Stopped);
        QCOMPARE(form->RunDepth(), 0);
        QCOMPARE(form->isVisible(), after == After::Pause);
    }
};

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
