/*
 * Lowers the player's food and water on separate countdowns, driven by one PerSecondProcess call
 * per gameplay second. Init must run first, since it loads the countdowns and takes the player and
 * booster pointers. PostStartGame then reads the booster's state, and the activity event keeps the
 * cached bonus current after that.
 */
#include "Scripts/Game/Needs/NeedsSystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Whole-second countdown: acts when it reaches 0, then reloads, so a cooldown of n acts every n seconds.
void ConsumeStep(int& timer, int cooldown, PlayerParameter& meter, float value) {
    --timer;
    if (timer > 0) return;
    timer = cooldown;
    meter.Decrease(value);
}

}  // namespace

void NeedsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_foodConsumeCooldown", _foodConsumeCooldown);
    visitor.Field("_foodConsumeValue", _foodConsumeValue);
    visitor.Field("_waterConsumeCooldown", _waterConsumeCooldown);
    visitor.Field("_waterConsumeValue", _waterConsumeValue);
}

void NeedsSystem::Init(Game& game) {
    _player = game.GetPlayer();
    _boostersSystem = game.GetBoostersSystem();
    // Starting from the full cooldown delays the first loss: with 3, the calls leave 2, 1 and 0,
    // and food drops on the third.
    _foodConsumeTimer = _foodConsumeCooldown;
    _waterConsumeTimer = _waterConsumeCooldown;
    if (_boostersSystem) _boostersSystem->BoosterActivityChangedEvent.Add([this] { RecalculateBoosterBonuses(); });
    if (!_player) eng::Log::Error("NeedsSystem. The player is not set");
}

void NeedsSystem::PostStartGame() {
    RecalculateBoosterBonuses();
}

void NeedsSystem::RecalculateBoosterBonuses() {
    _currentBoosterBonus = IsNeedsBoosterActive() ? BoosterBonus : 0.0f;
}

bool NeedsSystem::IsNeedsBoosterActive() const {
    return _boostersSystem && _boostersSystem->IsBoosterActive(BoosterType::NeedsBooster);
}

void NeedsSystem::PerSecondProcess() {
    if (!_player) return;
    // The bonus comes off the amount, not the interval: 0.25 - 0.05 takes 0.20 every 3 seconds.
    ConsumeStep(_foodConsumeTimer, _foodConsumeCooldown, _player->Food(),
                _foodConsumeValue - _currentBoosterBonus);
    ConsumeStep(_waterConsumeTimer, _waterConsumeCooldown, _player->Water(),
                _waterConsumeValue - _currentBoosterBonus);
}

}  // namespace game
