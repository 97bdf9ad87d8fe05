#pragma once

#include <string>
#include <vector>

#include "Scripts/Game/DayNight/DayNightParameter.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
class TerrainRenderer;
}  // namespace eng

namespace game {

class Game;
class QualitySystem;

// The sea floor: shown only in under-water play, sampled for heights, set up by the graphics quality, and
// lit under water by two shader globals that follow the day factor.
class TerrainSystem : public eng::Component {
    ENG_COMPONENT("TerrainSystem")
    eng::SceneObject* _terrainRoot = nullptr;
    eng::TerrainRenderer* _terrain = nullptr;
    ColorDayNightParameter _terrainGIColorParameter;
    FloatDayNightParameter _terrainMinLightingParameter;
    std::vector<eng::Material*> _withWindPlantMaterials;
    eng::LocalKeyword _windKeyword;
    eng::Vector4 _terrainGIColor{1.0f};
    float _terrainMinLighting = 0.0f;
    float _terrainGlobalPositionY = 0.0f;
    QualitySystem* _qualitySystem = nullptr;

public:
    static constexpr const char* TerrainGIColorName = "_TerrainGIColor";
    static constexpr const char* TerrainMinLightingName = "_TerrainMinLighting";
    static constexpr const char* WindKeyword = "_WIND_ON";

    void VisitFields(eng::FieldVisitor& visitor) override;
    void CheckContent(std::vector<std::string>& faults) const override;
    void PreInit();
    void Init(Game& game);
    void PostInit();
    void PostStartGame() { OnGeneralQualityChanged(); }
    void OnGeneralQualityChanged();
    void ProcessApplicationQuit();

    void SetTerrainVisibility(bool isVisible);
    // The sea floor's world height under the point; its y plays no part.
    float GetTerrainHeight(eng::Vector3 position) const;
    void ApplyUnderWaterDayNightProgress(float progress);
    void ApplyDefaultDayNightValues();
    void ChangTerrainGIColor(eng::Vector4 color);
    void ChangTerrainMinLighting(float value);
    void SetPlantWind(bool isOn);
    void ChangeTerrainDetailResolution(int resolutionPerPatch);

    eng::TerrainRenderer* Terrain() const { return _terrain; }
    ColorDayNightParameter& TerrainGIColorParameter() { return _terrainGIColorParameter; }
    FloatDayNightParameter& TerrainMinLightingParameter() { return _terrainMinLightingParameter; }
};

}  // namespace game
