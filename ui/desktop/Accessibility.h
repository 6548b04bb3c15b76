#pragma once

#include <QScrollBar>
#include <QString>

// Installs the program's own accessible interfaces, before any window is shown: the window
// is announced as a window (a frame) with its title, the drawing area as a picture with a
// "Vollbild" action that switches full screen, every edit box's text is read through
// LineEditAccessible, and the source-speed bar ScrollBar1 gives its value in c through
// SourceSpeedAccessible.
void InstallAccessibility();

// Keeps what a screen reader says for each slider's value in its accessible description:
// the source speed as the read-out shows it, in c, and the simulation speed as a position
// between langsam and schnell. Orca speaks the description when the slider gets the focus
// and on Where am I. (Qt 6.4 reports a changed description with the control in place of the
// new text, so Orca 43 cannot say it as the slider moves; as the source-speed bar moves, it
// says the bar's value, which is the speed in c.)
void DescribeSliderValues(QScrollBar* sourceSpeed, QScrollBar* simulationSpeed);

// The source speed at a position as spoken: the read-out in the user's locale, with its unit,
// "0,500 c".
QString SourceSpeedText(int position);
