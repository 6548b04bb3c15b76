#pragma once

#include "Canvas.h"
#include "WaveField.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <memory>

// The program's one window: the drawing area with its frame, and the control strip with
// Start, Pause/Weiter and Ende, the source-speed slider with its read-out in units of c,
// and the simulation-speed slider.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

public slots:
    void Button1Click();      // Start
    void Button2Click();      // Ende
    void Button3Click();      // Pause
    void Button4Click();      // Weiter
    void ScrollBar1Change();  // the source speed has moved

private:
    void FormCreate();
    void ShowSpeed();
};

// The window and the animation's state, kept for the whole run of the program.
extern TForm1* Form1;
extern WaveField Field;
extern std::unique_ptr<TCanvas> Surface;
extern bool Stopped;

// The read-out of a source-speed position: position / 32 in units of c, with exactly three
// decimals, halves rounded up, written with the given decimal point.
QString SpeedReadout(int position, const QString& decimalPoint);
