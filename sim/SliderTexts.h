#pragma once

#include <string>
#include <string_view>

// The read-out of a source-speed position (0 to 64): position / 32 in units of c, with
// exactly three decimals, halves rounded up, written with the given decimal point
// ("0.063", or "0,063" with a comma).
std::string SpeedReadoutText(int position, std::string_view decimalPoint);

// A simulation-speed position as a screen reader says it, in German: "25 von 50", and at
// the ends the word the form writes there, "0 von 50, langsam" and "50 von 50, schnell".
std::string SimulationSpeedText(int position, int maximum);
