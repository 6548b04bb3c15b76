#pragma once

#include <string>
#include <string_view>

// The read-out of a source-speed position (0 to 64): position / 32 in units of c, with
// exactly three decimals, halves rounded up, written with the given decimal point
// ("0.063", or "0,063" with a comma).
std::string SpeedReadoutText(int position, std::string_view decimalPoint);
