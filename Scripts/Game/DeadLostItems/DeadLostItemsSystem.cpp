#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"

#include "engine/core/Log.h"

namespace game {

void DeadLostItemsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("DeadLostItemsSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap DeadLostItemsSystem::SaveToDictionary() const {
    return {};
}

void DeadLostItemsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {}

}  // namespace game
