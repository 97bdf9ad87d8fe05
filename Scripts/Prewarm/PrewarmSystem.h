#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

// Switches a subtree on once progress is applied and off again after a few seconds, so whatever it needs
// is prepared before play goes on.
class PrewarmSystem : public eng::Component {
    ENG_COMPONENT("PrewarmSystem")
    int _prewarmTime = 1;
    eng::SceneObject* _prewarmObjectsRoot = nullptr;
    int _prewarmTimer = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    int PrewarmTime() const { return _prewarmTime; }

    void PostStartGame();
    void PerSecondProcess();
};

}  // namespace game
