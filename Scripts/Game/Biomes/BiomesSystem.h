#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class BiomesSystem : public eng::Component {
    ENG_COMPONENT("BiomesSystem")
    Game* _game = nullptr;
    eng::SceneObject* _biomesRoot = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess() {}

    eng::SceneObject* BiomesRoot() const { return _biomesRoot; }
    void SetBiomesVisibility(bool isVisible);
};

}  // namespace game
