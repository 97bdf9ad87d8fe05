#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class Player : public eng::Component {
    ENG_COMPONENT("Player")
    Game* _game = nullptr;
    bool _isDead = false;
    int _totalTimeInGame = 0;
    // The meters and parameters are not built yet: oxygen and the two parameters the modes read stand here.
    float _oxygenMax = 100.0f;
    float _oxygen = 100.0f;
    float _oxygenRestoreSpeed = 10.0f;
    float _swimSpeed = 5.0f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    float Oxygen() const { return _oxygen; }
    float OxygenMax() const { return _oxygenMax; }
    bool IsOxygenFull() const { return _oxygen >= _oxygenMax; }
    // Never below 0; nothing when already empty.
    void DecreaseOxygen(float amount);
    void RestoreOxygen(float deltaTime);
    void SetOxygenForTests(float value) { _oxygen = value; }
    float SwimSpeed() const { return _swimSpeed; }
    eng::Event<> SwimSpeedChangedEvent;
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
