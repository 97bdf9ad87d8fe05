#pragma once

#include "Scripts/Game/DayNight/DayNightParameter.h"
#include "engine/scene/Component.h"

namespace eng {
class Material;
class SceneObject;
}  // namespace eng

namespace game {

class Game;
class PlayerCharacter;
class QualitySystem;

// The caustic projector under water: follows the camera no deeper than its lowest height, is as wide as the
// quality allows and takes its colour from the day factor. The water system drives it.
class CausticSystem : public eng::Component {
    ENG_COMPONENT("CausticSystem")
    eng::SceneObject* _causticRoot = nullptr;
    float _causticMinPositionY = -150.0f;
    eng::Material* _causticMaterial = nullptr;
    ColorDayNightParameter _causticColorParameter;
    QualitySystem* _qualitySystem = nullptr;

public:
    static constexpr const char* ColorName = "_Color";

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame() { OnGeneralQualityChanged(); }
    void OnGeneralQualityChanged();

    void ShowCaustic();
    void HideCaustic();
    void ApplyUnderWaterDayNightProgress(float progress);
    void ApplyDefaultDayNightValues();
    void SyncUnderWaterCausticPosition(const PlayerCharacter* playerCharacter);

    eng::SceneObject* CausticRoot() const { return _causticRoot; }
    ColorDayNightParameter& CausticColorParameter() { return _causticColorParameter; }
};

}  // namespace game
