/*
 * Holds the player's meters, keys, energy charges and death state, and turns events from other
 * systems into parameter bonuses. Init or InitStandalone wires the parts and binds the meters to
 * the parameters container; PostStartGame then subscribes and builds the bonuses. In play,
 * PerSecondProcess turns an empty meter into damage, which goes through DoDamage for dodge and
 * reduction and may end in Die. Systems are looked up through _game at the time of use, so with a
 * null _game their effects fall away. SaveToDictionary and LoadFromDictionary carry the state but
 * not the bonuses, which are computed again.
 */
#include "Scripts/Game/Player/Player.h"

#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Glider/GliderSystem.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemUseProcessor.h"
#include "Scripts/Game/LoadedValues.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/Stamina/StaminaSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

void Player::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_parametersContainer", _parametersContainer);
    visitor.Field("_playerLevelingDatabase", _playerLevelingDatabase);
    visitor.Field("_inventory", _inventory);
    visitor.Field("_equipment", _equipment);
    visitor.Field("_itemUseProcessor", _itemUseProcessor);
    visitor.Field("_keys", _keys);
    visitor.Field("_level", _level);
    visitor.Field("_experience", _experience);
    visitor.Field("_health", _health);
    visitor.Field("_oxygen", _oxygen);
    visitor.Field("_food", _food);
    visitor.Field("_water", _water);
    visitor.Field("_stamina", _stamina);
    visitor.Field("_noOxygenDamageCooldown", _noOxygenDamageCooldown);
    visitor.Field("_noOxygenDamageValue", _noOxygenDamageValue);
}

void Player::Init(Game& game) {
    _game = &game;
    // The inventory builds the collections that the equipment takes its slots from.
    if (_inventory) _inventory->Init(game);
    if (_equipment) _equipment->Init(game);
    if (_itemUseProcessor) _itemUseProcessor->SetPlayer(*this);
    if (!_inventory || !_equipment || !_itemUseProcessor)
        eng::Log::Error("Player. The inventory, the equipment or the item-use processor is not set");
    if (!_parametersContainer || !_playerLevelingDatabase) {
        eng::Log::Error("Player. The parameters container or the leveling database is not set");
        return;
    }
    _parametersContainer->Init(game, *_playerLevelingDatabase);
    InitMeters();
}

// Runs the player without a Game: the null _game makes the lookups of boosters, stamina, glider,
// UI and analytics yield nothing, so those contributions are 0 and their messages are dropped. The
// equipment is set up from the inventory and so comes after it.
void Player::InitStandalone(ParametersContainer& container, PlayerLevelingDatabase& database) {
    _game = nullptr;
    _parametersContainer = &container;
    _playerLevelingDatabase = &database;
    if (_inventory) _inventory->InitStandalone();
    if (_equipment && _inventory) _equipment->InitStandalone(*_inventory);
    if (_itemUseProcessor) _itemUseProcessor->SetPlayer(*this);
    container.Init(database, nullptr);
    InitMeters();
}

void Player::SetInventoryParts(PlayerInventory* inventory, PlayerEquipment* equipment,
                               ItemUseProcessor* processor) {
    _inventory = inventory;
    _equipment = equipment;
    _itemUseProcessor = processor;
}

// Both pointers must be set: Init checks them first and InitStandalone fills them from references.
// The five meters share one container and one parameter collection.
void Player::InitMeters() {
    const ParametersCollection& parameters = _playerLevelingDatabase->Parameters();
    for (PlayerParameter* meter : {&_health, &_oxygen, &_food, &_water, &_stamina})
        meter->Init(*_parametersContainer, parameters);
}

void Player::PostStartGame() {
    if (_equipment) _equipment->PostStartGame();
    if (_inventory) _inventory->PostStartGame();
    if (!_isSubscribed) {
        _isSubscribed = true;
        // Bonuses follow the equipment, the boosters, stamina and the glider.
        if (_equipment) _equipment->EquipmentItemsChangedEvent.Add([this] { RecalculateBonuses(true); });
        if (BoostersSystem* boosters = _game ? _game->GetBoostersSystem() : nullptr)
            boosters->BoosterActivityChangedEvent.Add([this] { RecalculateBonuses(true); });
        if (StaminaSystem* stamina = _game ? _game->GetStaminaSystem() : nullptr)
            stamina->StaminaActivityChangedEvent.Add([this] { RecalculateSwimSpeedBonus(true); });
        if (GliderSystem* glider = _game ? _game->GetGliderSystem() : nullptr)
            glider->GliderActivityChangedEvent.Add([this] { RecalculateSwimSpeedBonus(true); });
    }
    // Silent, because the values are not final yet: the skill levels below still feed into them,
    // and the last call builds the parameters from both.
    RecalculateBonuses(false);
    // Skill levels from attributes are not saved: they come back before the parameters are built from them.
    if (PlayerLevelingSystem* leveling = _game ? _game->GetPlayerLevelingSystem() : nullptr)
        leveling->RecalculateSkillLevels();
    if (_parametersContainer) _parametersContainer->RecalculateParametersValues(false);
}

void Player::PerSecondProcess() {
    ++_totalTimeInGame;
    ProcessNeedsDamage();
}

// Oxygen, food and water share one countdown and one hit, however many of them are empty. The
// countdown moves only in seconds when something is empty and keeps its place when all are
// refilled. Once reloaded with a cooldown of 3, it brings a hit on every third such second.
void Player::ProcessNeedsDamage() {
    if (_oxygen.Value() > 0.0f && _food.Value() > 0.0f && _water.Value() > 0.0f) return;
    --_notEnoughNeedsDamageTimer;
    if (_notEnoughNeedsDamageTimer > 0) return;
    _notEnoughNeedsDamageTimer = _noOxygenDamageCooldown;
    DoDamage(static_cast<float>(_noOxygenDamageValue));
}

float Player::GetParameterValue(ParameterType type) const {
    if (!_parametersContainer) {
        eng::Log::Error(fmt::format("Player. Parameter '{}' asked before Init", ParameterTypeName(type)));
        return 0.0f;
    }
    return _parametersContainer->GetParameterValue(type);
}

void Player::DoDamage(float damage) {
    // Already dead: one death is one window, one notice and one count.
    if (_isDead) return;
    // A chance of 0.2 dodges when the draw is 0.2 or less. Damage from empty meters arrives here
    // too, so it can be dodged as well.
    if (GetParameterValue(ParameterType::Dodge) >= GetWorld().GetRandom().Value()) {
        ShowDodgedText();
        return;
    }
    // DamageReducing is a share of the hit, not a flat amount: 10 damage at 0.25 takes 10 - 2.5 =
    // 7.5 from health.
    _health.Decrease(damage - GetParameterValue(ParameterType::DamageReducing) * damage);
    if (_health.Value() <= 0.0f) Die();
}

// _isDead is set first, so damage dealt while the dead state is being shown returns early in
// DoDamage and cannot count a second death. The counter rises before the event, so the first death
// is logged as 1.
void Player::Die() {
    _isDead = true;
    if (_game) _game->ShowDeadState();
    SendEndGameplayEvent();
    ++_deathsCount;
    LogAnalyticsGameEvent("DeathsCount", std::to_string(_deathsCount));
}

void Player::SendEndGameplayEvent() {
    if (NativeSystem* native = _game ? _game->GetNativeSystem() : nullptr) native->SendEndGameplayEvent();
}

void Player::Heal(float amount) {
    _health.Restore(amount + GetParameterValue(ParameterType::FirstAidHealBonus));
}

void Player::RestoreOxygen(float deltaTime) {
    if (_oxygen.IsMaxed()) return;
    // The parameter is a rate scaled by the elapsed time: 10 with a deltaTime of 0.02 restores
    // 0.2.
    _oxygen.Restore(GetParameterValue(ParameterType::OxygenRestoreSpeed) * deltaTime);
}

void Player::AddKeys(int count) {
    _keys = SaturatingAdd(_keys, count);
    KeysChangedEvent.Raise();
}

// The balance is not compared with count here; the unlock methods do that before they call.
// LoadFromDictionary accepts a negative balance as well.
void Player::ConsumeKeys(int count, std::string_view analyticsPlacement) {
    // Spending a negative amount would hand keys out.
    if (count < 0) {
        eng::Log::Error(fmt::format("Player. ConsumeKeys {} for '{}': a negative amount is refused", count,
                                    analyticsPlacement));
        return;
    }
    // Negating is well defined because negative counts, INT_MIN among them, were refused above.
    _keys = SaturatingAdd(_keys, -count);
    KeysChangedEvent.Raise();
    LogConsumeKeyAnalyticsEvent(analyticsPlacement);
}

void Player::UnlockInventorySlot() {
    if (!_inventory) return;
    const int price = _inventory->NextUnlockSlotPrice();
    if (_keys < price) {
        eng::Log::Error("Not enough keys to unlock slot");
        return;
    }
    // The price is read before the unlock and paid first, so KeysChangedEvent listeners run while
    // the slot is still locked. ConsumeKeys also reports the spending under the placement given
    // here.
    ConsumeKeys(price, PlayerInventory::UnlockSlotPlacement);
    _inventory->IncreaseUnlockedSlotsCount();
}

void Player::UnlockAdditionalInventorySlot(int index) {
    if (!_inventory) return;
    if (index < 0 || index >= _inventory->AvailableAdditionalInventoriesCount()) {
        eng::Log::Error(
            fmt::format("Wrong additionalInventoryIndex: {}. AvailableAdditionalInventoriesCount: {}", index,
                        _inventory->AvailableAdditionalInventoriesCount()));
        return;
    }
    const int price = _inventory->GetNextUnlockSlotPrice(index);
    if (_keys < price) {
        eng::Log::Error("Not enough keys to unlock slot");
        return;
    }
    ConsumeKeys(price, PlayerInventory::UnlockSlotPlacement);
    _inventory->IncreaseUnlockedSlotsCount(index);
}

bool Player::TryCollectItem(const eng::ItemDefinition& item, int amount) {
    return TryCollectItem(eng::ItemInfo{&item, amount});
}

// The result speaks for the first copy only. The bonus copy comes later from the routine, and
// whether it fits does not reach the caller.
bool Player::TryCollectItem(const eng::ItemInfo& info) {
    if (!_inventory || !_inventory->TryAddItemToInventory(info, true)) return false;
    if (GetParameterValue(ParameterType::CollectDoubleItemChance) >= GetWorld().GetRandom().Value())
        StartRoutine(CollectDoubleItemRoutine(eng::ItemInfo{info.item, info.amount}));
    return true;
}

// The info is taken by value because the routine outlives the call that starts it, and a reference
// could dangle after the first wait. The text shows at 0.3 seconds and the item is added at 0.6;
// room is checked for the text alone, and the add is tried either way.
eng::Routine Player::CollectDoubleItemRoutine(eng::ItemInfo info) {
    co_await eng::WaitSeconds{0.3};
    if (_inventory->CanAddItemToInventory(info)) ShowLuckText();
    co_await eng::WaitSeconds{0.3};
    _inventory->TryAddItemToInventory(info, true);
}

void Player::UseItem(const eng::ItemInfo& info) {
    if (!_itemUseProcessor) {
        eng::Log::Error("UseItem. The item-use processor is not set");
        return;
    }
    _itemUseProcessor->UseItem(info.item, info);
}

void Player::OnContinueAfterDeath() {
    ++_continueAfterDeathsCount;
    LogAnalyticsGameEvent("ContinueAfterDeathsCount", std::to_string(_continueAfterDeathsCount));
}

// Must list the same types as EnergyOf: a type accepted here but absent there would log an error
// and read as 0.
bool Player::AvailableToUseEnergy(ItemUsableType type) {
    return type == ItemUsableType::Flashlight || type == ItemUsableType::StunGun ||
           type == ItemUsableType::Glider;
}

// One place maps a type to its charge, for reading, changing and recharging alike. The null for
// other types has to be tested before use.
float* Player::EnergyOf(ItemUsableType type) {
    switch (type) {
        case ItemUsableType::Flashlight:
            return &_flashlightEnergy;
        case ItemUsableType::StunGun:
            return &_stunGunEnergy;
        case ItemUsableType::Glider:
            return &_gliderEnergy;
        default:
            break;
    }
    eng::Log::Error(fmt::format("GetItemEnergyInfo. Wrong type: {}", ItemUsableTypeName(type)));
    return nullptr;
}

float Player::GetItemEnergyAmount(ItemUsableType type) const {
    const float* energy = const_cast<Player*>(this)->EnergyOf(type);
    return energy ? *energy : 0.0f;
}

void Player::ChangeItemEnergyAmount(ItemUsableType type, float delta) {
    float* energy = EnergyOf(type);
    if (!energy) return;
    *energy += delta;
    EnergyChangedEvent.Raise(type);
}

// Flashlight and stun gun draw on the ordinary battery, the glider on its own kind. An empty
// result means that no battery was found or that there is no inventory, and the caller tells by
// the amount. When the search itself came up empty, the message to the player has already been
// requested.
eng::ItemInfo Player::GetBatteryForCharge(ItemUsableType type) {
    if (!_inventory) return {};
    const bool glider = type == ItemUsableType::Glider;
    // Searched among the carried items only: the battery is used up, and an equipped one cannot be removed.
    eng::ItemInfo battery = _inventory->GetUsableItemInCarriedCollections(
        glider ? ItemUsableType::GliderBattery : ItemUsableType::Battery);
    if (battery.amount <= 0) {
        if (glider)
            ShowNoGliderBatteryInInventory();
        else
            ShowNoBatteryInInventory();
        return {};
    }
    return battery;
}

// The charge is set to DefaultEnergyValue, not added to, so what was left is not carried over. The
// target is looked up before the battery is removed: a type without a charge logs an error and
// costs no battery.
void Player::ChargeItemEnergy(ItemUsableType type) {
    const eng::ItemInfo battery = GetBatteryForCharge(type);
    if (battery.amount <= 0) return;
    float* energy = EnergyOf(type);
    if (!energy) return;
    *energy = DefaultEnergyValue;
    EnergyChangedEvent.Raise(type);
    // One charge takes one battery, not the whole stack the search found.
    eng::ItemInfo one = battery;
    one.amount = 1;
    // _inventory needs no check: a battery with a positive amount can only have come from it.
    _inventory->RemoveItemFromInventory(one);
}

float Player::EquippedItemsAttributeSum(std::string_view attribute) const {
    return _equipment ? _equipment->GetEquippedItemsBonus(attribute) : 0.0f;
}

// The sums are built from zero on each call instead of being adjusted, so a booster that ends or
// an item taken off simply drops out, and repeated calls do not pile up.
void Player::RecalculateBonuses(bool fireEvent) {
    float oxygenBonus = EquippedItemsAttributeSum("OxygenAmount");
    if (IsOxygenBoosterActive()) oxygenBonus += static_cast<float>(OxygenBoosterBonus);
    if (_parametersContainer)
        _parametersContainer->SetBonus(ParameterType::OxygenAmount, oxygenBonus, fireEvent);
    RecalculateSwimSpeedBonus(fireEvent);
}

// Half of the equipped speed counts: an attribute sum of 0.4 gives 0.2, to which booster, stamina
// and glider are added in full. Stamina and glider changes call this method directly, as they have
// no part in the oxygen bonus.
void Player::RecalculateSwimSpeedBonus(bool fireEvent) {
    float bonus = 0.5f * EquippedItemsAttributeSum(PlayerEquipment::SpeedAttribute);
    if (IsSwimSpeedBoosterActive()) bonus += SwimSpeedBoosterBonus;
    bonus += StaminaMovingSpeedBonus() + GliderBonusSpeed();
    if (_parametersContainer) _parametersContainer->SetBonus(ParameterType::SwimSpeed, bonus, fireEvent);
    if (fireEvent) SwimSpeedChangedEvent.Raise();
}

float Player::GliderBonusSpeed() {
    GliderSystem* glider = _game ? _game->GetGliderSystem() : nullptr;
    return glider ? glider->GetGliderBonusSpeed() : 0.0f;
}

bool Player::IsOxygenBoosterActive() const {
    const BoostersSystem* boosters = _game ? _game->GetBoostersSystem() : nullptr;
    return boosters && boosters->IsBoosterActive(BoosterType::OxygenBooster);
}

bool Player::IsSwimSpeedBoosterActive() const {
    const BoostersSystem* boosters = _game ? _game->GetBoostersSystem() : nullptr;
    return boosters && boosters->IsBoosterActive(BoosterType::SwimSpeedBooster);
}

float Player::StaminaMovingSpeedBonus() const {
    const StaminaSystem* stamina = _game ? _game->GetStaminaSystem() : nullptr;
    return stamina ? stamina->GetStaminaMovingSpeedBonus() : 0.0f;
}

int Player::NextLevelExperience() const {
    return PlayerLevelingSystem::GetNextLevelExperience(_level);
}

// The key strings are the save format and must match those in LoadFromDictionary, "Expa" included.
// Renaming one would make existing saves load that entry's default.
dj::SaveMap Player::SaveToDictionary() const {
    dj::SaveMap map;
    DE::SetInt(map, "Time", _totalTimeInGame, 0);
    DE::SetInt(map, "Keys", _keys, 0);
    DE::SetInt(map, "Level", _level, 0);
    DE::SetInt(map, "Expa", _experience, 0);
    DE::SetFloat(map, "Health", _health.Value(), 0.0f);
    DE::SetFloat(map, "Oxygen", _oxygen.Value(), 0.0f);
    DE::SetFloat(map, "Food", _food.Value(), 0.0f);
    DE::SetFloat(map, "Water", _water.Value(), 0.0f);
    DE::SetFloat(map, "Stamina", _stamina.Value(), 0.0f);
    DE::SetFloat(map, "FlashlightEnergy", _flashlightEnergy, DefaultEnergyValue);
    DE::SetFloat(map, "GliderEnergy", _gliderEnergy, DefaultEnergyValue);
    DE::SetFloat(map, "StunGunEnergy", _stunGunEnergy, DefaultEnergyValue);
    DE::SetInt(map, "Deaths", _deathsCount, 0);
    DE::SetInt(map, "AfterDeaths", _continueAfterDeathsCount, 0);
    DE::SetBool(map, "IsDead", _isDead, false);
    if (_inventory) map.Set("Inventory", dj::SaveValue(_inventory->SaveToDictionary()));
    return map;
}

void Player::LoadFromDictionary(const dj::SaveMap* map) {
    // Without a section there is nothing to restore: reading the defaults would empty every meter and
    // kill the player within a second.
    if (!map) return;
    // Clamped so that the counting that play does from here on cannot overflow.
    _totalTimeInGame = ClampLoaded("Player", "Time", DE::GetInt(map, "Time", 0), 0, MaxLoadedCounter);
    _keys = ClampLoaded("Player", "Keys", DE::GetInt(map, "Keys", 0), -MaxLoadedCounter, MaxLoadedCounter);
    // The lowest level is 1, so a missing entry loads as 1 and a stored 0 is raised to 1.
    _level = ClampLoaded("Player", "Level", DE::GetInt(map, "Level", 1), 1, MaxLoadedCounter);
    _experience = ClampLoaded("Player", "Expa", DE::GetInt(map, "Expa", 0), 0, MaxLoadedCounter);
    _health.SetupInitialValue(DE::GetFloat(map, "Health", 0.0f));
    _oxygen.SetupInitialValue(DE::GetFloat(map, "Oxygen", 0.0f));
    _food.SetupInitialValue(DE::GetFloat(map, "Food", 0.0f));
    _water.SetupInitialValue(DE::GetFloat(map, "Water", 0.0f));
    _stamina.SetupInitialValue(DE::GetFloat(map, "Stamina", 0.0f));
    // An energy missing from the save loads as DefaultEnergyValue, the same level a battery gives,
    // whereas a missing meter above loads as 0.
    _flashlightEnergy = DE::GetFloat(map, "FlashlightEnergy", DefaultEnergyValue);
    _gliderEnergy = DE::GetFloat(map, "GliderEnergy", DefaultEnergyValue);
    _stunGunEnergy = DE::GetFloat(map, "StunGunEnergy", DefaultEnergyValue);
    _deathsCount = ClampLoaded("Player", "Deaths", DE::GetInt(map, "Deaths", 0), 0, MaxLoadedCounter);
    _continueAfterDeathsCount =
        ClampLoaded("Player", "AfterDeaths", DE::GetInt(map, "AfterDeaths", 0), 0, MaxLoadedCounter);
    _isDead = DE::GetBool(map, "IsDead", false);
    if (_inventory) _inventory->LoadFromDictionary(DE::GetDictionary(map, "Inventory"));
}

namespace {

// Null at either step ends in null, so the callers skip the message when there is no game, no UI
// or no messages system.
ShortMessagesSystem* MessagesOf(Game* game) {
    UISystem* ui = game ? game->GetUI() : nullptr;
    return ui ? ui->GetShortMessagesSystem() : nullptr;
}

}  // namespace

void Player::ShowNoBatteryInInventory() {
    if (ShortMessagesSystem* messages = MessagesOf(_game)) messages->ShowNoBatteryInInventory();
}

void Player::ShowDodgedText() {
    PlayerLevelingSystem* leveling = _game ? _game->GetPlayerLevelingSystem() : nullptr;
    if (leveling)
        leveling->StartTextFlyAnimation(GetWorld().Service<eng::Localization>().TranslateView(DodgedLocalizationKey));
}

void Player::ShowLuckText() {
    if (PlayerLevelingSystem* leveling = _game ? _game->GetPlayerLevelingSystem() : nullptr)
        leveling->StartLuckTextFlyAnimation();
}

void Player::ShowNoGliderBatteryInInventory() {
    if (ShortMessagesSystem* messages = MessagesOf(_game)) messages->ShowNoGliderBatteryInInventory();
}

void Player::LogAnalyticsGameEvent(std::string_view name, std::string_view value) {
    if (AnalyticsSystem* analytics = _game ? _game->GetAnalyticsSystem() : nullptr)
        analytics->LogGameEvent(name, value);
}

// Reached after the keys have been deducted; a refused negative amount returns earlier and is not
// reported.
void Player::LogConsumeKeyAnalyticsEvent(std::string_view placement) {
    if (AnalyticsSystem* analytics = _game ? _game->GetAnalyticsSystem() : nullptr)
        analytics->ConsumeKeyAnalyticsEvent(placement);
}

}  // namespace game
