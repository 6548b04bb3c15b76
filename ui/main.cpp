#include "Accessibility.h"
#include "DesktopIdentity.h"
#include "GermanQtTexts.h"
#include "StartUpWatch.h"
#include "Unit1.h"

#include <QApplication>

int main() {
    // The program takes no arguments: the application object gets only the program's name.
    char name[] = "schallwandel";
    char* arguments[] = {name, nullptr};
    int count = 1;
    WatchStartUp();
    QApplication application(count, arguments);
    EndStartUpWatch();
    PresentToDesktop();
    InstallGermanQtTexts(application);
    InstallAccessibility();
    TForm1 form;
    Form1 = &form;
    Form1->show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}
