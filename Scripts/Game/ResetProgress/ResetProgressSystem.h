#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Component.h"

namespace game {

class Game;
class Player;

// Wipes the game for a price in keys and starts it again, keeping a few account values. The whole store is
// cleared, so what is kept lives in keys of its own until the next start puts it back.
class ResetProgressSystem : public eng::Component {
    ENG_COMPONENT("ResetProgressSystem")
public:
    static constexpr int KeysPrice = 10;
    static constexpr std::string_view WasResetProgressKey = "RP_WasResetProgress";
    static constexpr std::string_view TotalTimeInGameKey = "RP_totalTimeInGame";
    static constexpr std::string_view KeysCountKey = "RP_keysCount";
    static constexpr std::string_view AdditionalAttributePointsKey = "RP_additionalAttributePoints";
    static constexpr std::string_view AdditionalSkillPointsKey = "RP_additionalSkillPoints";
    static constexpr std::string_view InventoryUnlockedSlotsCountKey = "RP_inventoryUnlockedSlotsCount";
    static constexpr std::string_view AvailableAdditionalInventoriesCountKey =
        "RP_availableAddiInventoriesCount";
    static constexpr std::string_view ChestLevelIndexKey = "RP_chestLevelIndex";

private:
    Game* _game = nullptr;
    Player* _player = nullptr;

public:
    void Init(Game& game);
    // First of every post-start sequence: puts back what a reset kept, once.
    void PostStartGame();

    int ResetKeyPrice() const { return KeysPrice; }

    // The settings window's reset button: the keys window when the price is not there, else a confirmation.
    void BuyResetProgress();
    // Clears the store, writes the kept values, makes them durable and quits.
    void ResetProgress();

private:
    void ApplyAfterReset();

    int InventoryUnlockedSlotsCount() const;
    int AvailableAdditionalInventoriesCount() const;
    void SetInventoryUnlockedSlotsCount(int count);
    void SetAvailableAdditionalInventoriesCount(int count);

    void OpenBuyKeysWindow(int price, std::string_view placement);
    void ShowConfirmationWindow(std::string_view messageKey, std::function<void()> onConfirm);

    int AdditionalAttributePoints() const;
    int AdditionalSkillPoints() const;
    int ChestLevelIndex() const;
    void AddAdditionalAttributePoints(int points);
    void AddAdditionalSkillPoints(int points);
    void SetChestLevelIndex(int index);
};

}  // namespace game
