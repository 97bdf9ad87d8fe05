#include "Scripts/Game/Player/Player.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void Player::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_oxygenMax", _oxygenMax);
    visitor.Field("_oxygenRestoreSpeed", _oxygenRestoreSpeed);
    visitor.Field("_swimSpeed", _swimSpeed);
    _oxygen = _oxygenMax;
}

void Player::DecreaseOxygen(float amount) {
    if (_oxygen <= 0.0f) return;
    _oxygen = std::max(0.0f, _oxygen - amount);
}

void Player::RestoreOxygen(float deltaTime) {
    if (_oxygen >= _oxygenMax) return;
    _oxygen = std::min(_oxygenMax, _oxygen + _oxygenRestoreSpeed * deltaTime);
}

void Player::Init(Game& game) {
    _game = &game;
    eng::Log::Info("Player is a placeholder");
}

void Player::PostStartGame() {}

zenk::game::dictionary_json::SaveMap Player::SaveToDictionary() const {
    return {};
}

void Player::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {}

}  // namespace game
