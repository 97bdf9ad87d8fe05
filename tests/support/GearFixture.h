#pragma once

#include <string_view>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "engine/audio/Audio.h"
#include "engine/inventory/ItemAttribute.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

// The created diver on the surface of the real game scene, with the gear items at hand.
struct GearFixture : GameFixture {
    game::Player* player = nullptr;

    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        player = game->GetPlayer();
        // Room for the glider's three by two.
        player->Inventory()->RemoveAllItemsFromInventory();
    }
    eng::ItemDefinition& Item(std::string_view name) {
        const eng::ItemDefinition* item = tw.world.Service<eng::ItemRegistry>().FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        // The content's definition, changed for this test's world only.
        return *const_cast<eng::ItemDefinition*>(item);
    }
    bool Give(std::string_view name) {
        return player->Inventory()->TryAddItemToInventory(eng::ItemInfo{&Item(name), 1}, false);
    }
    void Take(std::string_view name) { player->Inventory()->RemoveItemFromInventory(Item(name), 1); }
    // An energy use of exactly `perMinute`: the diver's own reduction is cancelled by a bonus.
    void SetEnergyUse(std::string_view name, float perMinute) {
        const float reduce = player->GetParameterValue(game::ParameterType::ReduceEnergyConsumption);
        player->GetParametersContainer()->SetBonus(game::ParameterType::ReduceEnergyConsumption, -reduce,
                                                   false);
        ASSERT_EQ(player->GetParameterValue(game::ParameterType::ReduceEnergyConsumption), 0.0f);
        Item(name).SetAttribute(eng::ItemAttribute::Float("EnergyUsingValue", -perMinute));
    }
    void SetEnergy(game::ItemUsableType type, float energy) {
        player->ChangeItemEnergyAmount(type, energy - player->GetItemEnergyAmount(type));
    }
    void SwitchTo(game::GameplayType type) { game->GetGameplaySwitchingSystem()->SwitchTo(type, true); }
    // Sounds started on the shared one-shot source, by clip, since the recorder was last cleared.
    int Heard(std::string_view clip) {
        int count = 0;
        for (const auto& voice : tw.world.Service<eng::Audio>().Recorder().Voices())
            if (voice.source == "SoundSource" && voice.clip == clip) ++count;
        return count;
    }
    void ClearHeard() { tw.world.Service<eng::Audio>().Recorder().Clear(); }
};

}  // namespace testing_support
