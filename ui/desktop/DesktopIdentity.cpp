#include "DesktopIdentity.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>

void PresentToDesktop() {
    QGuiApplication::setDesktopFileName(QStringLiteral("de.zelkamor.schallwandel"));
    // The pictures of packaging/icons, built into the program so that it needs no icon
    // theme, as on Windows.
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")});
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        icon.addFile(path, QImageReader(path).size());
    }
    QApplication::setWindowIcon(icon);
}
