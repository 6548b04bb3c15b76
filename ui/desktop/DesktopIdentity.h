#pragma once

// Names the desktop entry the program's windows belong to, de.zelkamor.schallwandel (the
// Wayland app id; docks and task bars match the window to its launcher by it), and gives
// every window the program's icon in all the sizes it is drawn in.
void PresentToDesktop();
