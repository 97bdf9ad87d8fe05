#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class Player : public eng::Component {
    ENG_COMPONENT("Player")
    Game* _game = nullptr;
    bool _isDead = false;
    int _totalTimeInGame = 0;

public:
    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess() {}
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    bool IsDead() const { return _isDead; }
    // Whole seconds of unpaused play.
    int TotalTimeInGame() const { return _totalTimeInGame; }
    // Stand-ins for the player model's own state changes until it is built.
    void SetDeadForTests(bool isDead) { _isDead = isDead; }
};

}  // namespace game
