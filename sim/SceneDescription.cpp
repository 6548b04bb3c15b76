#include "SceneDescription.h"

#include "SliderTexts.h"

#include <cmath>
#include <numbers>

namespace {

// The source speed at which the source keeps pace with its fronts: 32 / 32 c.
constexpr int SpeedOfSound = 32;

// A number of tenths written with a decimal comma; built from integers, since the C
// library's formatting follows the process's locale.
std::string TenthsWithComma(int tenths) {
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

// The Mach cone's half-angle arcsin(c / v) in degrees, to a tenth of a degree.
std::string MachHalfAngle(int sourceSpeed) {
    const double radians = std::asin(double(SpeedOfSound) / sourceSpeed);
    const double degrees = radians * 180.0 / std::numbers::pi;
    return TenthsWithComma(static_cast<int>(std::lround(degrees * 10.0))) + " Grad";
}

}  // namespace

std::string SceneDescription(int sourceSpeed) {
    if (sourceSpeed <= 0)
        return "Wellenfronten einer ruhenden Schallquelle (0,000 c): konzentrische Kreise um "
               "die Quelle, überall gleich weit voneinander entfernt.";
    const std::string moving = "Wellenfronten einer Schallquelle, die sich mit " +
                               SpeedReadoutText(sourceSpeed, ",") + " c" + " nach rechts bewegt, ";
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
