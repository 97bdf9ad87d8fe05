/*
 * Picks a graphics preset from the device's model or memory, lets stored settings override it and
 * copies the preset's row into the fields behind the getters. PostInit settles the presets and the
 * stored values, and PostStartGame then hands the frame limit and the counter flag to the engine.
 * Later changes apply at once and are saved. The water preset lives in its own component, which is
 * driven from here during auto-configuration and loading.
 */
#include "Scripts/Game/Quality/QualitySystem.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/store/KeyValueStore.h"

namespace game {
namespace {

// One row of the table below. From Low to VeryHigh the pixel error falls and the patch resolution
// falls or stays, while the other numbers rise and the switches only turn on.
struct GeneralPreset {
    float flockingFishesCountMultiplier;
    float causticVisibilityDiameter;
    float terrainPixelError;
    float terrainDetailObjectDensity;
    int terrainDetailResolutionPerPatch;
    bool isPlantWindOn;
    bool isBiomeAdditionalVisualsOn;
    bool isBiomeDecorOn;
    bool isAmbientOcclusionOn;
};

// Indexed by GeneralGraphicsQualityType.
constexpr std::array<GeneralPreset, 4> Presets{{
    {0.2f, 200.0f, 50.0f, 0.1f, 128, false, false, false, false},
    {0.45f, 250.0f, 35.0f, 0.35f, 64, false, false, true, true},
    {1.4f, 300.0f, 20.0f, 0.75f, 32, true, true, true, true},
    {3.0f, 310.0f, 10.0f, 1.0f, 32, true, true, true, true},
}};

// The bounds are inclusive and tested in rising order, so the first match wins: 2500 gives Low,
// 2501 Medium, 4500 High and 4501 VeryHigh. Zero or a negative size ends up as Low.
GeneralGraphicsQualityType QualityForMemorySize(int megabytes) {
    if (megabytes <= 2500) return GeneralGraphicsQualityType::Low;
    if (megabytes <= 3500) return GeneralGraphicsQualityType::Medium;
    if (megabytes <= 4500) return GeneralGraphicsQualityType::High;
    return GeneralGraphicsQualityType::VeryHigh;
}

// Searches a lower-cased copy, so the word matches in any letter case and anywhere in the model
// name. An empty model gives false.
bool IsChromebook(std::string_view model) {
    std::string lower(model);
    // ASCII only, so the rule does not depend on the process locale.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower.find("chromebook") != std::string::npos;
}

}  // namespace

void QualitySystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_waterSurfaceQuality", _waterSurfaceQuality);
    // Load passes this value to the store as the default for the limit.
    visitor.Field("_fpsLimit", _fpsLimit);
    visitor.Field("_fpsCounterObject", _fpsCounterObject);
}

void QualitySystem::PostInit() {
    if (!_waterSurfaceQuality)
        eng::Log::Error("QualitySystem: no WaterSurfaceQuality; the water preset stays as is");
    // Must run before Load, which uses the current _qualityType as its default. The other way
    // round, the device's preset would replace the stored one.
    AutoConfigQuality();
    Load();
}

// Load leaves the limit and the counter flag in members; this is where they first reach the engine
// and the counter object.
void QualitySystem::PostStartGame() {
    ApplyFpsLimit();
    ApplyFpsCounter();
}

void QualitySystem::AutoConfigQuality() {
    const eng::DeviceInfo& device = GetWorld().Service<eng::DeviceInfo>();
    // A Chromebook keeps this Medium whatever its memory: 8000 megabytes would otherwise give
    // VeryHigh.
    GeneralGraphicsQualityType qualityType = GeneralGraphicsQualityType::Medium;
    if (IsChromebook(device.DeviceModel())) {
        eng::Log::Info("It's Chromebook. Set quality to Medium");
    } else {
        const int memorySize = device.SystemMemorySize();
        eng::Log::Info(fmt::format("Memory Size: {}", memorySize));
        qualityType = QualityForMemorySize(memorySize);
        eng::Log::Info(
            fmt::format("GeneralGraphicsQuality: {}", GeneralGraphicsQualityTypeName(qualityType)));
    }
    // SetQuality rather than ChangeQuality, because the device's pick must neither be saved nor
    // raise the event.
    SetQuality(qualityType);
    // The water preset follows the general one level for level.
    if (_waterSurfaceQuality)
        _waterSurfaceQuality->AutoConfigQuality(static_cast<game::WaterSurfaceQualityType>(qualityType));
}

void QualitySystem::Load() {
    eng::KeyValueStore& store = GetWorld().Store();
    const int storedQuality = store.GetInt(GENERAL_QUALITY_KEY, static_cast<int>(_qualityType));
    // Tested before the cast, since _qualityType later indexes Presets without a check.
    if (IsGeneralGraphicsQualityType(storedQuality)) {
        _qualityType = static_cast<GeneralGraphicsQualityType>(storedQuality);
    } else {
        eng::Log::Warning(fmt::format("QualitySystem: stored \"{}\" {} is not a preset; keeping {}",
                                      GENERAL_QUALITY_KEY, storedQuality,
                                      GeneralGraphicsQualityTypeName(_qualityType)));
    }
    const int storedFpsLimit = store.GetInt(FPS_LIMIT_KEY, _fpsLimit);
    // Both ends are allowed. A stored 14 or 1001 falls back to 60, not to the limit held so far,
    // which is unlike the preset above.
    if (storedFpsLimit >= MinFpsLimit && storedFpsLimit <= MaxFpsLimit) {
        _fpsLimit = storedFpsLimit;
    } else {
        eng::Log::Warning(fmt::format("QualitySystem: stored \"{}\" {} is not a frame-rate limit; using {}",
                                      FPS_LIMIT_KEY, storedFpsLimit, DefaultFpsLimit));
        _fpsLimit = DefaultFpsLimit;
    }
    // Only an exact 1 shows the counter; a missing key or another number leaves it off.
    _showFpsCounter = store.GetInt(FPS_COUNTER_KEY, 0) == 1;
    // The stored preset went straight into the member, so the derived fields still hold the device
    // preset's values until this runs.
    RefreshSettings();
    if (_waterSurfaceQuality) _waterSurfaceQuality->Load();
}

// Changing one setting stores all three, so the preset in force is written as well, and the next
// Load takes it over the device's pick.
void QualitySystem::Save() {
    eng::KeyValueStore& store = GetWorld().Store();
    store.SetInt(GENERAL_QUALITY_KEY, static_cast<int>(_qualityType));
    store.SetInt(FPS_LIMIT_KEY, _fpsLimit);
    store.SetInt(FPS_COUNTER_KEY, _showFpsCounter ? 1 : 0);
}

void QualitySystem::ChangeQuality(GeneralGraphicsQualityType qualityType) {
    if (qualityType == _qualityType) return;
    if (!IsGeneralGraphicsQualityType(static_cast<int>(qualityType))) {
        eng::Log::Error(
            fmt::format("QualitySystem.ChangeQuality: {} is not a preset", static_cast<int>(qualityType)));
        return;
    }
    SetQuality(qualityType);
    Save();
    // Raised last, so a listener finds the new preset already stored.
    GeneralQualityChangedEvent.Raise();
}

// A limit out of range is refused and the present one stays in force; 15 and 1000 are accepted.
void QualitySystem::ChangeFpsLimit(int fpsLimit) {
    if (fpsLimit < MinFpsLimit || fpsLimit > MaxFpsLimit) {
        eng::Log::Warning(fmt::format("QualitySystem: {} is not a frame-rate limit; keeping {}", fpsLimit, _fpsLimit));
        return;
    }
    _fpsLimit = fpsLimit;
    ApplyFpsLimit();
    Save();
}

// An unchanged flag is not filtered out: a repeated call applies and saves it again.
void QualitySystem::ChangeShowFpsCounter(bool showFpsCounter) {
    _showFpsCounter = showFpsCounter;
    ApplyFpsCounter();
    Save();
}

// Neither stores nor announces, which is left to the caller. The preset must be valid, because
// RefreshSettings does not test it.
void QualitySystem::SetQuality(GeneralGraphicsQualityType qualityType) {
    _qualityType = qualityType;
    RefreshSettings();
}

void QualitySystem::RefreshSettings() {
    // The index is unchecked, so any new code that writes _qualityType has to test the number
    // first. Medium takes row 1 and so a fish multiplier of 0.45.
    const GeneralPreset& preset = Presets[static_cast<std::size_t>(_qualityType)];
    _flockingFishesCountMultiplier = preset.flockingFishesCountMultiplier;
    _causticVisibilityDiameter = preset.causticVisibilityDiameter;
    _terrainPixelError = preset.terrainPixelError;
    _terrainDetailObjectDensity = preset.terrainDetailObjectDensity;
    _terrainDetailResolutionPerPatch = preset.terrainDetailResolutionPerPatch;
    _isPlantWindOn = preset.isPlantWindOn;
    _isBiomeAdditionalVisualsOn = preset.isBiomeAdditionalVisualsOn;
    _isBiomeDecorOn = preset.isBiomeDecorOn;
    _isAmbientOcclusionOn = preset.isAmbientOcclusionOn;
}

void QualitySystem::ApplyFpsLimit() {
    GetWorld().Service<eng::ApplicationSettings>().SetTargetFrameRate(_fpsLimit);
}

// Without a counter object the flag is still kept and saved, but nothing is shown.
void QualitySystem::ApplyFpsCounter() {
    if (_fpsCounterObject) _fpsCounterObject->SetActive(_showFpsCounter);
}

}  // namespace game
