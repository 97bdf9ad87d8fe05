#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class PlayerLevelingSystem : public eng::Component {
    ENG_COMPONENT("PlayerLevelingSystem")
    Game* _game = nullptr;
    // Creation is a window that is not built yet; until then every character counts as created.
    bool _isCharacterCreated = true;

public:
    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess() {}
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    bool IsCharacterCreated() const { return _isCharacterCreated; }

private:
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
