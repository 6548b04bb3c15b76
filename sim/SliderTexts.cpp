#include "SliderTexts.h"

std::string SpeedReadoutText(int position, std::string_view decimalPoint) {
    // position * 1000 / 32 = position * 125 / 4; adding 2 before dividing rounds halves up,
    // so that position 2 (0.0625) reads 0.063 and not the 0.062 of rounding to even. Built
    // from integers, since the C library's formatting follows the process's locale.
    const int thousandths = (position * 125 + 2) / 4;
    std::string fraction = std::to_string(thousandths % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(thousandths / 1000) + std::string(decimalPoint) + fraction;
}

std::string SimulationSpeedText(int position, int maximum) {
    std::string text = std::to_string(position) + " von " + std::to_string(maximum);
    if (position == 0) text += ", langsam";
    if (position == maximum) text += ", schnell";
    return text;
}
