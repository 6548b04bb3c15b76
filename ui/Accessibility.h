#pragma once

#include <QScrollBar>
#include <QString>

// Installs the program's own accessible interfaces, before any window is shown: the window
// is announced as a window (a frame) with its title, and every edit box's text is read
// through LineEditAccessible.
void InstallAccessibility();

// Keeps what a screen reader says for each slider's value in its accessible description:
// the source speed as the read-out shows it, in c, and the simulation speed as a position
// between langsam and schnell; the numeric value stays as the slider has it. Orca speaks
// the description when the slider gets the focus and on Where am I. (Qt 6.4 reports a
// changed description with the control in place of the new text, so Orca 43 cannot say
// it as the slider moves; Qt gives no other way to a value's text.)
void DescribeSliderValues(QScrollBar* sourceSpeed, QScrollBar* simulationSpeed);

// The simulation speed's position as spoken: "25 von 50", and at the ends the word written
// there, "0 von 50, langsam" and "50 von 50, schnell".
QString SimulationSpeedText(int position, int maximum);
