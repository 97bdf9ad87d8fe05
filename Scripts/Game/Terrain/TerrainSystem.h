#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class TerrainSystem : public eng::Component {
    ENG_COMPONENT("TerrainSystem")
    Game* _game = nullptr;
    // The sea floor is flat until terrain is built.
    float _flatHeight = -40.0f;
    eng::SceneObject* _terrainRoot = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PreInit();
    void PostInit();
    void PostStartGame();
    void ProcessApplicationQuit() {}

    // Height of the sea floor under a point.
    float GetHeight(eng::Vector3 position) const { return _flatHeight; }
    void SetTerrainVisibility(bool isVisible);
};

}  // namespace game
