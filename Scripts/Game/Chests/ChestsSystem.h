#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}  // namespace eng

namespace game {

class Game;
class MainStorageChest;

// Owns the home's storage chest and keeps it in the save.
class ChestsSystem : public eng::Component {
    ENG_COMPONENT("ChestsSystem")
    MainStorageChest* _mainStorageChest = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    MainStorageChest* GetMainStorageChest() const { return _mainStorageChest; }
    // The main storage chest's share of a new game.
    void RemoveAllItemsFromMainStorageChest();
    void AddItemToMainStorageChest(const eng::ItemDefinition& item, int amount);
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
};

}  // namespace game
