/*
 * Checks where the two character bodies stand after a save is loaded. One test hands small
 * sections, some of them damaged, straight to the character system and reads the positions at
 * once. The other puts a whole encoded save into the store and lets the game start from it, so the
 * position also has to survive start-up and the frames after it.
 */
#include <string>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "engine/core/Base64.h"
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
    // A finite value outside the world is pulled to the edge on its own axis and keeps its sign,
    // so -1e30 becomes -100000. NaN and the infinities become 0 instead, so "-inf" does not end at
    // the edge. Coordinates a row does not mention are expected at 0. Rows with a damaged value
    // must log an error, and the first row must not.
    const Case cases[] = {
        {R"({"OWC_X":"12.5","UWC_Y":"-40"})", {12.5f, 0.0f, 0.0f}, {0.0f, -40.0f, 0.0f}, false},
        {R"({"UWC_Y":"-1e30"})", {0.0f, 0.0f, 0.0f}, {0.0f, -100000.0f, 0.0f}, true},
        {R"({"OWC_Z":"1e30","UWC_X":"-3.4e38"})", {0.0f, 0.0f, 100000.0f}, {-100000.0f, 0.0f, 0.0f}, true},
        {R"({"OWC_X":"nan","UWC_Z":"7"})", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 7.0f}, true},
        {R"({"UWC_Y":"-inf","OWC_Y":"Infinity"})", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true},
    };
    // The scene is loaded once for all rows. Each load sets both bodies anew, so the 12.5 of the
    // first row must be gone in the second.
    LoadScene();
    auto* bodies = game->GetPlayerCharacterSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        log.Clear();
        const auto map = dj::DictionaryJsonSerializer::DictionaryToJson(c.section);
        // Stops the test before the optional is dereferenced.
        ASSERT_TRUE(map.has_value());
        bodies->LoadFromDictionary(&*map);
        // No frame runs between the load and this check, so movement cannot blur the exact
        // comparison.
        EXPECT_EQ(bodies->OverWaterCharacter()->Object().GetTransform().Position(), c.overWater);
        EXPECT_EQ(bodies->UnderWaterCharacter()->Object().GetTransform().Position(), c.underWater);
        bool logged = false;
        for (const std::string& text : log.Texts(eng::LogLevel::Error))
            logged = logged || text.starts_with("PlayerCharacterSystem. Loaded \"");
        EXPECT_EQ(logged, c.logged) << ::testing::PrintToString(log.Texts());
    }
}

// Only a dive from the surface sends the diver down: a game saved under water goes on at the saved depth.
TEST_F(BodiesLoadFixture, AGameSavedUnderWaterStartsAtRestWhereItWas) {
    // The save has to be in the store before the scene loads, as start-up is what reads it. Its
    // ActiveType is the one expected to come back as UnderWater.
    tw.store.SetString("save", eng::Base64Encode(
        R"({"PP":1,"MT":1,"CS":{"FCS":1},"GA":{"ActiveType":2},"PC":{"UWC_X":"2","UWC_Y":"-6","UWC_Z":"3"},"PL":{"Created":1}})"));
    LoadScene();
    // Start-up takes a varying number of frames. The limit ends the loop if it does not complete,
    // instead of letting the test hang.
    for (int i = 0; i < 2000 && !game->IsPostStartGameCompleted(); ++i) Frames(1);
    ASSERT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::UnderWater);
    // Gives a dive or a fall time to show: either would move the diver away from the saved depth
    // of -6.
    Frames(64);
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::UnderWater);
    const eng::Vector3 at = game->GetPlayerCharacterSystem()->UnderWaterCharacter()->Object().GetTransform().Position();
    EXPECT_NEAR(at.x, 2.0f, 1e-3f);
    EXPECT_NEAR(at.y, -6.0f, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f, 1e-3f);
}

}  // namespace
