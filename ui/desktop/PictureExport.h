#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// The picture for a worksheet: the Surface copied or saved as PNG, one pixel to one,
// whatever the screen's scale.

// Asks where to save the picture, offering proposedPath; the chosen path, or empty when the
// user cancels. Qt's file dialog; a test puts another function in its place.
extern std::function<QString(QWidget* parent, const QString& proposedPath)> AskPicturePath;

// The file name offered for the picture at a speed read-out: "Schallwandel-0,500c.png".
QString PictureFileName(const QString& speedReadout);

// The folder the picture is offered to go to: the user's pictures folder, or the home
// folder where there is none.
QString PictureFolder();

// Puts the picture on the clipboard as it is now, one pixel to one.
void CopyPicture(const QImage& picture);

// Asks where to save the picture as it is now and writes it there as PNG, one pixel to one;
// where it cannot, says so in German with the file's name and the reason, and an existing
// file of that name stays as it was. True once the file is written.
bool SavePicture(QWidget* parent, const QImage& picture, const QString& speedReadout);

// Leaves Ctrl+C to the window while the line edit has no selected text, so that the key
// copies the picture from every control; with a selection the line edit copies that.
void LeaveCopyKeyWithoutSelection(QLineEdit* edit);
