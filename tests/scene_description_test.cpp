// What a screen reader says of the drawing area: the scene at each kind of source speed,
// the speed as the read-out writes it and, past c, the Mach cone's half-angle.
#include "SceneDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>

namespace {

// The four scenes, each known by a phrase that only its description has.
enum class Scene { AtRest, BelowC, AtC, AboveC };
struct ScenePhrase {
    Scene scene;
    const char* phrase;
};
constexpr ScenePhrase scenePhrases[] = {
    {Scene::AtRest, "ruhenden Schallquelle"},
    {Scene::BelowC, "Doppler-Effekt"},
    {Scene::AtC, "treffen sich an der Quelle"},
    {Scene::AboveC, "Machschen Kegel"},
};

struct Case {
    const char* name;
    int position;       // the source-speed slider's position
    const char* speed;  // as the read-out shows it, with a decimal comma
    Scene scene;
    const char* halfAngle;  // the Mach cone's, where there is one
};

std::string NameOf(const testing::TestParamInfo<Case>& info) { return info.param.name; }

class SceneDescriptionCase : public testing::TestWithParam<Case> {};

TEST_P(SceneDescriptionCase, SaysTheSceneTheSpeedAndTheHalfAngle) {
    const Case& c = GetParam();
    const std::string text = SceneDescription(c.position);
    EXPECT_NE(text.find(std::string(c.speed) + " c"), std::string::npos) << text;
    for (const ScenePhrase& p : scenePhrases)
        EXPECT_EQ(text.find(p.phrase) != std::string::npos, p.scene == c.scene)
            << "\"" << p.phrase << "\" in: " << text;
    if (c.halfAngle)
        EXPECT_NE(text.find(std::string("Öffnungswinkel ") + c.halfAngle + " Grad"),
                  std::string::npos)
            << text;
    else
        EXPECT_EQ(text.find("Grad"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(SceneDescription, SceneDescriptionCase,
                         testing::Values(Case{"AtRest", 0, "0,000", Scene::AtRest, nullptr},
                                         Case{"Slowest", 1, "0,031", Scene::BelowC, nullptr},
                                         Case{"HalfRoundedUpAsTheReadout", 2, "0,063",
                                              Scene::BelowC, nullptr},
                                         Case{"HalfC", 16, "0,500", Scene::BelowC, nullptr},
                                         Case{"JustBelowC", 31, "0,969", Scene::BelowC, nullptr},
                                         Case{"AtC", 32, "1,000", Scene::AtC, nullptr},
                                         Case{"JustAboveC", 33, "1,031", Scene::AboveC, "75,9"},
                                         Case{"TwiceC", 64, "2,000", Scene::AboveC, "30,0"}),
                         NameOf);

// At every speed past c the half-angle is arcsin(c / v), to a tenth of a degree, and
// narrows as the source gets faster.
TEST(SceneDescription, HalfAngleIsArcsinOfCOverV) {
    const std::regex angle("Öffnungswinkel ([0-9]+),([0-9]) Grad");
    double wider = 90.0;
    for (int position = 33; position <= 64; ++position) {
        const std::string text = SceneDescription(position);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, angle)) << text;
        const double degrees = std::stoi(match[1]) + std::stoi(match[2]) / 10.0;
        EXPECT_NEAR(degrees, std::asin(32.0 / position) * 180.0 / std::numbers::pi, 0.05)
            << "position " << position;
        EXPECT_LT(degrees, wider) << "position " << position;
        wider = degrees;
    }
}

}  // namespace
