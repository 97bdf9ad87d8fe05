#include <string>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "tests/support/GameFixture.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using BodiesLoadFixture = testing_support::GameFixture;

// A damaged coordinate would reach the physics and the depth readout, whose int cast of 1e30 or of a NaN
// is undefined.
TEST_F(BodiesLoadFixture, SavedBodyPositionsOutsideTheWorldComeBackInside) {
    struct Case {
        const char* section;
        eng::Vector3 overWater;
        eng::Vector3 underWater;
        bool logged;
    };
    const Case cases[] = {
        {R"({"OWC_X":"12.5","UWC_Y":"-40"})", {12.5f, 0.0f, 0.0f}, {0.0f, -40.0f, 0.0f}, false},
        {R"({"UWC_Y":"-1e30"})", {0.0f, 0.0f, 0.0f}, {0.0f, -100000.0f, 0.0f}, true},
        {R"({"OWC_Z":"1e30","UWC_X":"-3.4e38"})", {0.0f, 0.0f, 100000.0f}, {-100000.0f, 0.0f, 0.0f}, true},
        {R"({"OWC_X":"nan","UWC_Z":"7"})", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 7.0f}, true},
        {R"({"UWC_Y":"-inf","OWC_Y":"Infinity"})", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true},
    };
    LoadScene();
    auto* bodies = game->GetPlayerCharacterSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        log.Clear();
        const auto map = dj::DictionaryJsonSerializer::DictionaryToJson(c.section);
        ASSERT_TRUE(map.has_value());
        bodies->LoadFromDictionary(&*map);
        EXPECT_EQ(bodies->OverWaterCharacter()->Object().GetTransform().Position(), c.overWater);
        EXPECT_EQ(bodies->UnderWaterCharacter()->Object().GetTransform().Position(), c.underWater);
        bool logged = false;
        for (const std::string& text : log.Texts(eng::LogLevel::Error))
            logged = logged || text.starts_with("PlayerCharacterSystem. Loaded \"");
        EXPECT_EQ(logged, c.logged) << ::testing::PrintToString(log.Texts());
    }
}

}  // namespace
