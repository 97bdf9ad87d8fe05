#pragma once

#include <string_view>

#include "Scripts/Game/Quality/WaterSurfaceQualityType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// What the water-surface material draws while the camera is above the surface.
struct OverWaterSurfaceQuality {
    bool EnableEnvironmentReflection = false;
    bool EnableFoam = false;
    bool EnableTranslucency = false;

    void VisitFields(eng::FieldVisitor& visitor);
    bool operator==(const OverWaterSurfaceQuality&) const = default;
};

// What the water-surface material draws while the camera is below the surface.
struct UnderWaterSurfaceQuality {
    bool EnableNormal = false;
    bool EnableTranslucency = false;
    bool EnableWaves = false;

    void VisitFields(eng::FieldVisitor& visitor);
    bool operator==(const UnderWaterSurfaceQuality&) const = default;
};

// The water-surface preset and the surface flags it stands for. Its own store key, apart from the general
// preset, because the settings window offers it on its own.
class WaterSurfaceQuality : public eng::Component {
    ENG_COMPONENT("WaterSurfaceQuality")

    game::OverWaterSurfaceQuality _overWaterSurfaceQuality;
    game::UnderWaterSurfaceQuality _underWaterSurfaceQuality;
    game::WaterSurfaceQualityType _qualityType = game::WaterSurfaceQualityType::Low;

public:
    static constexpr std::string_view WATER_QUALITY_KEY = "Water Quality";

    void VisitFields(eng::FieldVisitor& visitor) override;

    const game::OverWaterSurfaceQuality& OverWaterSurfaceQuality() const { return _overWaterSurfaceQuality; }
    const game::UnderWaterSurfaceQuality& UnderWaterSurfaceQuality() const {
        return _underWaterSurfaceQuality;
    }
    game::WaterSurfaceQualityType WaterSurfaceQualityType() const { return _qualityType; }

    // The device's preset; nothing is stored, so a later stored choice still wins.
    void AutoConfigQuality(game::WaterSurfaceQualityType qualityType);
    // The stored choice, when there is one.
    void Load();
    // The player's choice: stored, and announced when it differs.
    void ChangeQuality(game::WaterSurfaceQualityType qualityType);

    // Raised after the preset changed; the surface flags already match it.
    eng::Event<> QualityChangedEvent;

private:
    void RefreshSettings();
};

}  // namespace game
