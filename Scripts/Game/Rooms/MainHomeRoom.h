#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;
class MedKitStationView;
class QualitySystem;

// The home room: visible only while the player is inside; its ambient-occlusion objects follow quality.
class MainHomeRoom : public eng::Component {
    ENG_COMPONENT("MainHomeRoom")
    eng::SceneObject* _ambientOcclusionRoot = nullptr;
    bool _isVisible = false;
    QualitySystem* _qualitySystem = nullptr;
    MedKitStationView* _medKitStationView = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void ApplyQualitySettings();
    // Once a second while the player is inside: the med-kit station's progress.
    void PerSecProcess();
    void Show();
    void Hide();
    bool IsVisible() const { return _isVisible; }
};

}  // namespace game
