#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;
class QualitySystem;

// The home room: visible only while the player is inside; its ambient-occlusion objects follow quality.
class MainHomeRoom : public eng::Component {
    ENG_COMPONENT("MainHomeRoom")
    eng::SceneObject* _ambientOcclusionRoot = nullptr;
    bool _isVisible = false;
    QualitySystem* _qualitySystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void ApplyQualitySettings();
    // The med-kit station view's refresh belongs here once that view exists; until then nothing to refresh.
    void PerSecProcess() {}
    void Show();
    void Hide();
    bool IsVisible() const { return _isVisible; }
};

}  // namespace game
