#pragma once

#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}  // namespace eng

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class ChestsSystem : public eng::Component {
    ENG_COMPONENT("ChestsSystem")
    Game* _game = nullptr;

public:
    // What the missing main storage chest was asked to hold, open to tests until chests are built.
    struct StandIn {
        struct Entry {
            std::string item;
            int amount = 0;
        };
        int mainChestClears = 0;
        std::vector<Entry> mainChestItems;
    };
    StandIn& GetStandIn() { return _standIn; }

    void Init(Game& game);
    // The main storage chest's share of a new game; each call says in the log that the chest is not built.
    void RemoveAllItemsFromMainStorageChest();
    void AddItemToMainStorageChest(const eng::ItemDefinition& item, int amount);
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

private:
    StandIn _standIn;
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
