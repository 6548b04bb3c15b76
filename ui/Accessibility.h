#pragma once

#include <QScrollBar>
#include <QString>

// Installs the program's own accessible interfaces, before any window is shown: the window
// is announced as a window (a frame) with its title, and every edit box's text is read
// through LineEditAccessible.
void InstallAccessibility();

// Keeps what a screen reader says for each slider's value in its accessible description:
// the source speed as the read-out shows it, in c, and the simulation speed as a position
// between langsam and schnell. Screen readers speak a changed description of the focused
// control; the numeric value stays as the slider has it.
void DescribeSliderValues(QScrollBar* sourceSpeed, QScrollBar* simulationSpeed);

// The simulation speed's position as spoken: "25 von 50", and at the ends the word written
// there, "0 von 50, langsam" and "50 von 50, schnell".
QString SimulationSpeedText(int position, int maximum);
