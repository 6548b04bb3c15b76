#pragma once

class QCoreApplication;

// Puts Qt's own texts (the context menus of the sliders and of the read-out, among them)
// into German like the rest of the window, whatever the user's locale; false when Qt's
// German catalogue is not installed and Qt's English texts stay.
bool InstallGermanQtTexts(QCoreApplication& application);
