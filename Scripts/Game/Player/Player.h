#pragma once

#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Player/ItemUsableType.h"
#include "Scripts/Game/Player/PlayerParameter.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "engine/core/Event.h"
#include "engine/inventory/ItemStack.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}  // namespace eng

namespace game {

class Game;
class ItemUseProcessor;
class ParametersContainer;
class PlayerEquipment;
class PlayerInventory;
class PlayerLevelingDatabase;

// The player's state and the single entry for damage, healing, keys and item energies.
class Player : public eng::Component {
    ENG_COMPONENT("Player")
public:
    static constexpr int OxygenBoosterBonus = 30;
    static constexpr float SwimSpeedBoosterBonus = 2.0f;
    static constexpr float DefaultEnergyValue = 100.0f;
    static constexpr const char* DodgedLocalizationKey = "Messages/You dodged the attack";

private:
    Game* _game = nullptr;
    ParametersContainer* _parametersContainer = nullptr;
    PlayerLevelingDatabase* _playerLevelingDatabase = nullptr;
    PlayerInventory* _inventory = nullptr;
    PlayerEquipment* _equipment = nullptr;
    ItemUseProcessor* _itemUseProcessor = nullptr;
    int _keys = 4;
    int _level = 1;
    int _experience = 0;
    PlayerParameter _health;
    PlayerParameter _oxygen;
    PlayerParameter _food;
    PlayerParameter _water;
    PlayerParameter _stamina;
    int _noOxygenDamageCooldown = 1;
    int _noOxygenDamageValue = 10;
    int _notEnoughNeedsDamageTimer = 0;
    float _flashlightEnergy = DefaultEnergyValue;
    float _gliderEnergy = DefaultEnergyValue;
    float _stunGunEnergy = DefaultEnergyValue;
    bool _isDead = false;
    int _totalTimeInGame = 0;
    int _deathsCount = 0;
    int _continueAfterDeathsCount = 0;
    bool _isSubscribed = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // Without a game, for tools and tests: death then opens no window. The inventory parts are those set
    // in the fields, if any.
    void InitStandalone(ParametersContainer& container, PlayerLevelingDatabase& database);
    void SetInventoryParts(PlayerInventory* inventory, PlayerEquipment* equipment,
                           ItemUseProcessor* processor);
    void PostStartGame();
    // One gameplay second: play time, then the damage of empty needs.
    void PerSecondProcess();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    // A missing section leaves the player as it stands.
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    int Keys() const { return _keys; }
    int Level() const { return _level; }
    int Experience() const { return _experience; }
    // What the current level needs to reach the next.
    int NextLevelExperience() const;
    PlayerLevelingDatabase* LevelingDatabase() const { return _playerLevelingDatabase; }
    ParametersContainer* GetParametersContainer() const { return _parametersContainer; }
    PlayerInventory* Inventory() const { return _inventory; }
    PlayerEquipment* Equipment() const { return _equipment; }
    ItemUseProcessor* GetItemUseProcessor() const { return _itemUseProcessor; }
    PlayerParameter& Health() { return _health; }
    PlayerParameter& Oxygen() { return _oxygen; }
    PlayerParameter& Food() { return _food; }
    PlayerParameter& Water() { return _water; }
    PlayerParameter& Stamina() { return _stamina; }
    const PlayerParameter& Health() const { return _health; }
    const PlayerParameter& Oxygen() const { return _oxygen; }
    const PlayerParameter& Food() const { return _food; }
    const PlayerParameter& Water() const { return _water; }
    const PlayerParameter& Stamina() const { return _stamina; }
    bool IsDead() const { return _isDead; }
    // Whole seconds of unpaused play.
    int TotalTimeInGame() const { return _totalTimeInGame; }
    int DeathsCount() const { return _deathsCount; }
    int ContinueAfterDeathsCount() const { return _continueAfterDeathsCount; }

    // 0, with a log line, before Init or for a parameter the container does not hold.
    float GetParameterValue(ParameterType type) const;

    // Dodged when the Dodge parameter is at least a draw from [0, 1]; a dead player takes no more damage.
    void DoDamage(float damage);
    void Heal(float amount);
    void RestoreOxygen(float deltaTime);

    void AddKeys(int count);
    // Never refuses: callers check Keys first.
    void ConsumeKeys(int count, std::string_view analyticsPlacement);

    // Keys spent on the next locked slot of the main grid, or of additional grid `index`.
    void UnlockInventorySlot();
    void UnlockAdditionalInventorySlot(int index);

    // All or nothing into the carried collections; with luck the same again a moment later.
    bool TryCollectItem(const eng::ItemInfo& info);
    bool TryCollectItem(const eng::ItemDefinition& item, int amount);

    // Where the inventory window's use action goes: a consumable restores its meter and one is used up.
    void UseItem(const eng::ItemInfo& info);

    void MakeAlive() { _isDead = false; }
    void OnContinueAfterDeath();

    static bool AvailableToUseEnergy(ItemUsableType type);
    float GetItemEnergyAmount(ItemUsableType type) const;
    static float GetItemMaxEnergyAmount(ItemUsableType) { return DefaultEnergyValue; }
    // Unclamped: the item systems check the energy before they draw.
    void ChangeItemEnergyAmount(ItemUsableType type, float delta);
    // The stack of batteries (glider batteries for the glider) that a charge would take one from, among the
    // carried items; amount 0, with the no-battery message, when none is carried.
    eng::ItemInfo GetBatteryForCharge(ItemUsableType type);
    // Fills the item's energy and uses up one battery.
    void ChargeItemEnergy(ItemUsableType type);

    void SetLevel(int level) { _level = level; }
    void SetExperience(int experience) { _experience = experience; }
    void SetTotalTimeInGame(int seconds) { _totalTimeInGame = seconds; }

    void RecalculateBonuses(bool fireEvent);
    void RecalculateSwimSpeedBonus(bool fireEvent);

    // Pauses the gameplay as death does, without the damage that leads there.
    void SetDeadForTests(bool isDead) { _isDead = isDead; }

    eng::Event<> KeysChangedEvent;
    eng::Event<ItemUsableType> EnergyChangedEvent;
    eng::Event<> SwimSpeedChangedEvent;

private:
    void InitMeters();
    void ProcessNeedsDamage();
    void Die();
    float* EnergyOf(ItemUsableType type);
    // The sprint's share of the swim speed, while stamina is being spent.
    float StaminaMovingSpeedBonus() const;
    eng::Routine CollectDoubleItemRoutine(eng::ItemInfo info);
    void SendEndGameplayEvent();
    float EquippedItemsAttributeSum(std::string_view attribute) const;

    // What the boosters, the glider and the flying texts add.
    bool IsOxygenBoosterActive() const;
    bool IsSwimSpeedBoosterActive() const;
    float GliderBonusSpeed();
    void ShowDodgedText();
    void ShowLuckText();
    void ShowNoBatteryInInventory();
    void ShowNoGliderBatteryInInventory();
    void LogAnalyticsGameEvent(std::string_view name, std::string_view value);
    void LogConsumeKeyAnalyticsEvent(std::string_view placement);
};

}  // namespace game
