#include "GermanQtTexts.h"
#include "Unit1.h"

#include <QApplication>

int main() {
    // The program takes no arguments: the application object gets only the program's name.
    char name[] = "schallwandel";
    char* arguments[] = {name, nullptr};
    int count = 1;
    QApplication application(count, arguments);
    InstallGermanQtTexts(application);
    TForm1 form;
    Form1 = &form;
    Form1->show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}
