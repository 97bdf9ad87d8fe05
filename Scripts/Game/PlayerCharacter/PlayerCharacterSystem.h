#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class PlayerCharacterSystem : public eng::Component {
    ENG_COMPONENT("PlayerCharacterSystem")
    Game* _game = nullptr;
    eng::SceneObject* _overWaterBody = nullptr;
    eng::SceneObject* _underWaterBody = nullptr;
    eng::SceneObject* _roomBody = nullptr;
    int _stopMovementCalls = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PreInit();
    void PostStartGame();
    void PerFrameProcess(float deltaTime) {}
    void LateUpdateProcess(float deltaTime) {}
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    // Stops the active body at once (a gameplay pause).
    void StopMovement();
    int StopMovementCalls() const { return _stopMovementCalls; }
    eng::SceneObject* OverWaterBody() const { return _overWaterBody; }
    eng::SceneObject* UnderWaterBody() const { return _underWaterBody; }
    eng::SceneObject* RoomBody() const { return _roomBody; }
};

}  // namespace game
