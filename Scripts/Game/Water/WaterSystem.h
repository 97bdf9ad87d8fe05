#pragma once

#include "Scripts/Game/DayNight/DayNightParameter.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class ParticleField;
class SceneObject;
}  // namespace eng

namespace game {

class CausticSystem;
class Game;
class PlayerCharacter;
class QualitySystem;
class UnderWaterFog;
class WaterDepthFactorSystem;
class WaterSurfaceSystem;

// The water's look: caustics, the surface, the under-water fog, the depth factor, the god rays ahead of the
// diver and the floating specks. Over water and under water are two states; under water the day factor
// colours the caustics, the fog, the god rays and the specks.
class WaterSystem : public eng::Component {
    ENG_COMPONENT("WaterSystem")
    CausticSystem* _causticSystem = nullptr;
    WaterDepthFactorSystem* _waterDepthFactorSystem = nullptr;
    WaterSurfaceSystem* _waterSurface = nullptr;
    UnderWaterFog* _underWaterFog = nullptr;
    eng::SceneObject* _underWaterGodRays = nullptr;
    eng::ParticleField* _godRaysParticleSystem = nullptr;
    ColorDayNightParameter _godRaysColorParameter;
    eng::ParticleField* _underWaterSpecks = nullptr;
    ColorDayNightParameter _underWaterSpecksColorParameter;
    float _distanceToGodRays = 50.0f;
    // What the view clears to without a skybox in each state (the skybox hides it over water; under water it
    // is the far colour the fog fades into).
    eng::Vector4 _overWaterSkyColor{0.62f, 0.80f, 0.92f, 1.0f};
    eng::Vector4 _underWaterSkyColor{0.04f, 0.22f, 0.33f, 1.0f};
    QualitySystem* _qualitySystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void PreInit();
    void Init(Game& game);
    void PostStartGame();
    void ProcessApplicationQuit();

    void ApplyOverWaterState();
    void ApplyUnderWaterState();
    void ApplyUnderWaterDayNightProgress(float progress);
    void ApplyDefaultDayNightValues();
    void ChangeUnderWaterGodRaysColor(eng::Vector4 color);
    void ChangeUnderWaterSpecksColor(eng::Vector4 color);
    void SyncUnderWaterGodRaysPosition(const PlayerCharacter* playerCharacter);

    game::CausticSystem* GetCausticSystem() const { return _causticSystem; }
    WaterDepthFactorSystem* GetWaterDepthFactorSystem() const { return _waterDepthFactorSystem; }
    WaterSurfaceSystem* WaterSurface() const { return _waterSurface; }
    // The surface's height, 0 when the scene has no surface.
    float WaterSurfaceHeight() const;
    ColorDayNightParameter& GodRaysColorParameter() { return _godRaysColorParameter; }
    ColorDayNightParameter& SpecksColorParameter() { return _underWaterSpecksColorParameter; }
};

}  // namespace game
