#include "Unit1.h"

#include "Surface.h"

#include <QFont>
#include <QLocale>

TForm1* Form1 = nullptr;
WaveField Field;
std::unique_ptr<TCanvas> Surface;
bool Stopped = false;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // The form's font family is not installed on Linux; Liberation Sans has its metrics.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    setupUi(this);
    move(138, 337);
    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

void TForm1::FormCreate() {
    // Qt paints every widget through its backing store: the window is double-buffered already.
    Surface = CreateSurface();
    Surface->Draw(0, 0, Image1->Picture());
    Stopped = false;
    Field.BackgroundColor = clWhite;
    ShowSpeed();
}

void TForm1::ScrollBar1Change() { ShowSpeed(); }

void TForm1::ShowSpeed() {
    Edit1->setText(SpeedReadout(ScrollBar1->value(), QLocale().decimalPoint()));
}

QString SpeedReadout(int position, const QString& decimalPoint) {
    // position * 1000 / 32 = position * 125 / 4; adding 2 before dividing rounds halves up,
    // so that position 2 (0.0625) reads 0.063 and not the 0.062 of rounding to even.
    const int thousandths = (position * 125 + 2) / 4;
    return QString::number(thousandths / 1000) + decimalPoint +
           QString::number(thousandths % 1000).rightJustified(3, u'0');
}

void TForm1::Button1Click() {}
void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::Button4Click() {}
