#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class BeaconSystem : public eng::Component {
    ENG_COMPONENT("BeaconSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostStartGame();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

private:
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
