#include "SceneDescription.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

// The source speed at which the source keeps pace with its fronts: 32 / 32 c.
constexpr int SpeedOfSound = 32;

// A whole number of units and tenths, thousandths, ... written with a decimal comma; built
// from integers, since the C library's formatting follows the process's locale.
std::string WithDecimalComma(int scaled, std::size_t decimals) {
    int unit = 1;
    for (std::size_t i = 0; i < decimals; ++i) unit *= 10;
    std::string fraction = std::to_string(scaled % unit);
    fraction.insert(0, decimals - fraction.size(), '0');
    return std::to_string(scaled / unit) + "," + fraction;
}

// The speed as the read-out shows it: position / 32 to three decimals, halves rounded up
// (position 2, 0.0625, reads 0,063), and the unit c.
std::string SpeedInC(int sourceSpeed) {
    return WithDecimalComma((sourceSpeed * 125 + 2) / 4, 3) + " c";
}

// The Mach cone's half-angle arcsin(c / v) in degrees, to a tenth of a degree.
std::string MachHalfAngle(int sourceSpeed) {
    const double radians = std::asin(double(SpeedOfSound) / sourceSpeed);
    const double degrees = radians * 180.0 / std::numbers::pi;
    return WithDecimalComma(static_cast<int>(std::lround(degrees * 10.0)), 1) + " Grad";
}

}  // namespace

std::string SceneDescription(int sourceSpeed) {
    if (sourceSpeed <= 0)
        return "Wellenfronten einer ruhenden Schallquelle (0,000 c): konzentrische Kreise um "
               "die Quelle, überall gleich weit voneinander entfernt.";
    const std::string moving = "Wellenfronten einer Schallquelle, die sich mit " +
                               SpeedInC(sourceSpeed) + " nach rechts bewegt, ";
    if (sourceSpeed < SpeedOfSound)
        return moving +
               "langsamer als der Schall: vor der Quelle drängen sich die Fronten zusammen, "
               "hinter ihr liegen sie weiter auseinander (Doppler-Effekt).";
    if (sourceSpeed == SpeedOfSound)
        return moving +
               "so schnell wie der Schall: die vorderen Ränder aller Fronten treffen sich an der "
               "Quelle.";
    return moving +
           "schneller als der Schall: die Quelle überholt ihre Fronten, die hinter ihr einen "
           "Machschen Kegel mit dem halben Öffnungswinkel " +
           MachHalfAngle(sourceSpeed) + " bilden.";
}
