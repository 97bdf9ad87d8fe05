#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class UnTakenItemsSystem : public eng::Component {
    ENG_COMPONENT("UnTakenItemsSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostStartGame();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    // The holding inventory is empty until the system is built.
    bool HasItems() const { return false; }
    // Whether the holding inventory has items after a change.
    eng::Event<bool> UnTakenItemsChangedEvent;

private:
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
