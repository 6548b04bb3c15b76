#include "PictureExport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWindow>

namespace {

QString Quoted(const QString& path) {
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
}

// Why a picture could not be written to path, in German where the cause can be told from
// the file system; otherwise the system's own words, given as failure.
QString WhyNotWritten(const QString& path, const QString& failure) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir()) return QStringLiteral("%1 ist ein Ordner.").arg(Quoted(path));
    if (!folder.exists())
        return QStringLiteral("Den Ordner %1 gibt es nicht.").arg(Quoted(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 ist kein Ordner.").arg(Quoted(folder.filePath()));
    if (!folder.isWritable())
        return QStringLiteral("In den Ordner %1 darf nicht geschrieben werden.")
            .arg(Quoted(folder.filePath()));
    if (file.exists() && !file.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    return failure;
}

// Writes picture to path as PNG, through a file of its own that replaces an existing one
// only once it is whole; the system's reason where it fails, or an empty string.
QString WritePng(const QImage& picture, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) return writer.errorString();
    if (!file.commit()) return file.errorString();
    return {};
}

// Makes a dialog modal over window's window without being its child: a child would take
// the form's style sheet (white labels on grey, the form's small font).
void ShowOver(QDialog& dialog, QWidget* window) {
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!window) return;
    dialog.winId();
    dialog.windowHandle()->setTransientParent(window->window()->windowHandle());
}

QString AskWithFileDialog(QWidget* parent, const QString& proposedPath) {
    QFileDialog dialog(nullptr, QStringLiteral("Bild speichern unter"), proposedPath,
                       QStringLiteral("PNG-Bild (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    ShowOver(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// A line edit takes Ctrl+C for itself even with nothing selected, so that the window's
// shortcut never sees the key there: the filter refuses it the key while nothing is
// selected, and the shortcut takes it.
class CopyKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* edit = static_cast<QLineEdit*>(watched);
        return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
               !edit->hasSelectedText();
    }
};

}  // namespace

std::function<QString(QWidget*, const QString&)> AskPicturePath = AskWithFileDialog;

QString PictureFileName(const QString& speedReadout) {
    return QStringLiteral("Schallwandel-%1c.png").arg(speedReadout);
}

QString PictureFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void CopyPicture(const QImage& picture) {
    // A copy of the pixels, since the picture may share the Surface's, which the run goes
    // on drawing.
    QGuiApplication::clipboard()->setImage(picture.copy());
}

bool SavePicture(QWidget* parent, const QImage& picture, const QString& speedReadout) {
    // The picture as it is when the user asks, whatever happens while the dialog is open.
    const QImage asked = picture.copy();
    const QString path =
        AskPicturePath(parent, QDir(PictureFolder()).filePath(PictureFileName(speedReadout)));
    if (path.isEmpty()) return false;
    const QString failure = WritePng(asked, path);
    if (failure.isEmpty()) return true;
    QMessageBox message(QMessageBox::Warning, QStringLiteral("Bild nicht gespeichert"),
                        QStringLiteral("Das Bild konnte nicht als %1 gespeichert werden.\n\n%2")
                            .arg(Quoted(path), WhyNotWritten(path, failure)),
                        QMessageBox::Ok);
    ShowOver(message, parent);
    message.exec();
    return false;
}

void LeaveCopyKeyWithoutSelection(QLineEdit* edit) {
    edit->installEventFilter(new CopyKeyFilter(edit));
}
