/*
 * Holds the water preset and expands it into two sets of flags, one for the view from above the
 * surface and one for the view from below. The preset can come from content, from the general
 * quality, from the store or from the player, and each source is range-checked because the number
 * indexes a table. Only the player's change is stored and announced.
 */
#include "Scripts/Game/Quality/WaterSurfaceQuality.h"

#include <array>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {
namespace {

// The flags follow the member order of the two structs. Medium therefore means foam above the
// surface and normals below it; High adds environment reflection above, and VeryHigh turns
// everything on.
struct WaterSurfacePreset {
    OverWaterSurfaceQuality over;
    UnderWaterSurfaceQuality under;
};

// Indexed by WaterSurfaceQualityType.
constexpr std::array<WaterSurfacePreset, 4> Presets{{
    {{false, false, false}, {false, false, false}},
    {{false, true, false}, {true, false, false}},
    {{true, true, false}, {true, false, false}},
    {{true, true, true}, {true, true, true}},
}};

}  // namespace

void OverWaterSurfaceQuality::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("EnableEnvironmentReflection", EnableEnvironmentReflection);
    visitor.Field("EnableFoam", EnableFoam);
    visitor.Field("EnableTranslucency", EnableTranslucency);
}

void UnderWaterSurfaceQuality::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("EnableNormal", EnableNormal);
    visitor.Field("EnableTranslucency", EnableTranslucency);
    visitor.Field("EnableWaves", EnableWaves);
}

// Flags set through these fields last until a preset is applied, when RefreshSettings replaces
// both sets.
void WaterSurfaceQuality::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_overWaterSurfaceQuality", _overWaterSurfaceQuality);
    visitor.Field("_underWaterSurfaceQuality", _underWaterSurfaceQuality);
    visitor.Field("_qualityType", _qualityType);
    // A number outside the enum from content would index past the presets.
    if (!IsWaterSurfaceQualityType(static_cast<int>(_qualityType))) {
        eng::Log::Error(fmt::format("WaterSurfaceQuality: _qualityType {} is not a preset; using Low",
                                    static_cast<int>(_qualityType)));
        _qualityType = game::WaterSurfaceQualityType::Low;
    }
}

// A refused number leaves both the preset and the flags as they were.
void WaterSurfaceQuality::AutoConfigQuality(game::WaterSurfaceQualityType qualityType) {
    if (!IsWaterSurfaceQualityType(static_cast<int>(qualityType))) {
        eng::Log::Error(fmt::format("WaterSurfaceQuality.AutoConfigQuality: {} is not a preset",
                                    static_cast<int>(qualityType)));
        return;
    }
    _qualityType = qualityType;
    RefreshSettings();
    eng::Log::Info(
        fmt::format("WaterSurfaceQuality.AutoConfigQuality: {}", WaterSurfaceQualityTypeName(qualityType)));
}

void WaterSurfaceQuality::Load() {
    // The present preset is the default, so with nothing stored the one from AutoConfigQuality
    // stays. That is why Load has to come after it.
    const int stored = GetWorld().Store().GetInt(WATER_QUALITY_KEY, static_cast<int>(_qualityType));
    if (IsWaterSurfaceQualityType(stored)) {
        _qualityType = static_cast<game::WaterSurfaceQualityType>(stored);
    } else {
        eng::Log::Warning(fmt::format("WaterSurfaceQuality: stored \"{}\" {} is not a preset; keeping {}",
                                      WATER_QUALITY_KEY, stored, WaterSurfaceQualityTypeName(_qualityType)));
    }
    // Runs even when the stored number was refused, because a preset read from content may not
    // have been expanded into flags yet.
    RefreshSettings();
}

void WaterSurfaceQuality::ChangeQuality(game::WaterSurfaceQualityType qualityType) {
    // Choosing the preset already in force writes nothing and raises nothing.
    if (qualityType == _qualityType) return;
    if (!IsWaterSurfaceQualityType(static_cast<int>(qualityType))) {
        eng::Log::Error(fmt::format("WaterSurfaceQuality.ChangeQuality: {} is not a preset",
                                    static_cast<int>(qualityType)));
        return;
    }
    _qualityType = qualityType;
    RefreshSettings();
    GetWorld().Store().SetInt(WATER_QUALITY_KEY, static_cast<int>(_qualityType));
    // The flags and the stored number are both up to date before listeners run.
    QualityChangedEvent.Raise();
}

// Replaces both sets together, so they belong to the same row. The index is unchecked and relies
// on the callers having validated _qualityType.
void WaterSurfaceQuality::RefreshSettings() {
    const WaterSurfacePreset& preset = Presets[static_cast<std::size_t>(_qualityType)];
    _overWaterSurfaceQuality = preset.over;
    _underWaterSurfaceQuality = preset.under;
}

}  // namespace game
