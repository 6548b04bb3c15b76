#pragma once

#include <string>

// What the drawing area shows at a source-speed position (0 to 64, the source moving at
// position / 32 c), in German, UTF-8, for a screen reader: the fronts around a source at
// rest, crowding ahead of a slower one (the Doppler effect), meeting at one as fast as the
// wave, or trailing a faster one in the Mach cone with its half-angle arcsin(c / v). The
// speed is written as the read-out writes it, "0,500 c", and the angle to a tenth of a
// degree, "30,0 Grad": German text, so always with a decimal comma.
std::string SceneDescription(int sourceSpeed);
