#include "Scripts/Game/Player/Player.h"

#include "engine/core/Log.h"

namespace game {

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
