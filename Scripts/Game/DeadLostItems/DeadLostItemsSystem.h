#pragma once

#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}  // namespace eng

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops. Until the lost-items slots and their window
// exist, a death's items are kept in one slot in memory only: they are not saved and cannot be taken back.
class DeadLostItemsSystem : public eng::Component {
    ENG_COMPONENT("DeadLostItemsSystem")
    Game* _game = nullptr;

public:
    struct LostItem {
        const eng::ItemDefinition* item = nullptr;
        int amount = 0;
    };

    void Init(Game& game);
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    // Copies the equipment, then the main and every owned additional collection; the player's own
    // collections are not changed. Nothing carried or worn fills no slot.
    void CopyAllItemsAtPlayerDeath();
    int GetActiveSlotsCount() const { return _hasSlot ? 1 : 0; }
    const std::vector<LostItem>& SlotItems() const { return _slotItems; }

private:
    std::vector<LostItem> _slotItems;
    bool _hasSlot = false;
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
