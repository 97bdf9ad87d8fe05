#include "Scripts/Game/Chests/ChestsSystem.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"

namespace game {

void ChestsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("ChestsSystem is a placeholder");
}

void ChestsSystem::RemoveAllItemsFromMainStorageChest() {
    ++_standIn.mainChestClears;
    _standIn.mainChestItems.clear();
    eng::Log::Info("ChestsSystem. RemoveAllItems: the main storage chest is not built yet");
}

void ChestsSystem::AddItemToMainStorageChest(const eng::ItemDefinition& item, int amount) {
    _standIn.mainChestItems.push_back({item.Name(), amount});
    eng::Log::Info(fmt::format("ChestsSystem. AddItem {} x{}: the main storage chest is not built yet",
                               item.Name(), amount));
}

zenk::game::dictionary_json::SaveMap ChestsSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void ChestsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
