#pragma once

#include <string_view>

#include "Scripts/Game/Quality/GeneralGraphicsQualityType.h"
#include "Scripts/Game/Quality/WaterSurfaceQuality.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

// The general graphics preset and the values it stands for, the frame-rate limit and the frame counter.
// The device picks the presets at every start; a choice stored from the settings window wins over it.
class QualitySystem : public eng::Component {
    ENG_COMPONENT("QualitySystem")

    game::WaterSurfaceQuality* _waterSurfaceQuality = nullptr;
    GeneralGraphicsQualityType _qualityType = GeneralGraphicsQualityType::Low;
    // Derived from _qualityType; these defaults are the Low preset's.
    float _flockingFishesCountMultiplier = 0.2f;
    float _causticVisibilityDiameter = 200.0f;
    float _terrainPixelError = 50.0f;
    float _terrainDetailObjectDensity = 0.1f;
    int _terrainDetailResolutionPerPatch = 128;
    bool _isPlantWindOn = false;
    bool _isBiomeAdditionalVisualsOn = false;
    bool _isBiomeDecorOn = false;
    bool _isAmbientOcclusionOn = false;
    int _fpsLimit = DefaultFpsLimit;
    bool _showFpsCounter = false;
    eng::SceneObject* _fpsCounterObject = nullptr;

public:
    static constexpr int DefaultFpsLimit = 60;
    // The limits a stored or chosen frame-rate limit must lie within; the frame pacing divides by it.
    static constexpr int MinFpsLimit = 15;
    static constexpr int MaxFpsLimit = 1000;
    static constexpr std::string_view GENERAL_QUALITY_KEY = "General Quality";
    static constexpr std::string_view FPS_LIMIT_KEY = "FPS Limit";
    static constexpr std::string_view FPS_COUNTER_KEY = "FPS Counter";

    void VisitFields(eng::FieldVisitor& visitor) override;

    GeneralGraphicsQualityType GeneralGraphicsQuality() const { return _qualityType; }
    game::WaterSurfaceQuality* WaterSurfaceQuality() const { return _waterSurfaceQuality; }
    float FlockingFishesCountMultiplier() const { return _flockingFishesCountMultiplier; }
    float CausticVisibilityDiameter() const { return _causticVisibilityDiameter; }
    float TerrainPixelError() const { return _terrainPixelError; }
    float TerrainDetailObjectDensity() const { return _terrainDetailObjectDensity; }
    int TerrainDetailResolutionPerPatch() const { return _terrainDetailResolutionPerPatch; }
    bool IsPlantWindOn() const { return _isPlantWindOn; }
    bool IsBiomeAdditionalVisualsOn() const { return _isBiomeAdditionalVisualsOn; }
    bool IsBiomeDecorOn() const { return _isBiomeDecorOn; }
    bool IsAmbientOcclusionOn() const { return _isAmbientOcclusionOn; }
    int FpsLimit() const { return _fpsLimit; }
    bool ShowFpsCounter() const { return _showFpsCounter; }

    // Game start-up: the presets before the systems that read them, then the limit once the game runs.
    void PostInit();
    void PostStartGame();

    // Both presets from the device's model or memory; nothing is stored.
    void AutoConfigQuality();
    // The stored choices over the device's presets.
    void Load();
    // The general preset, the limit and the counter flag, always together.
    void Save();

    // The settings window's choices.
    void ChangeQuality(GeneralGraphicsQualityType qualityType);
    void ChangeFpsLimit(int fpsLimit);
    void ChangeShowFpsCounter(bool showFpsCounter);

    // Raised after the general preset changed; the derived values already match it.
    eng::Event<> GeneralQualityChangedEvent;

private:
    void SetQuality(GeneralGraphicsQualityType qualityType);
    void RefreshSettings();
    void ApplyFpsLimit();
    void ApplyFpsCounter();
};

}  // namespace game
