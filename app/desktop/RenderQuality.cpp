#include "app/desktop/RenderQuality.h"

#include <algorithm>

#include "Scripts/Game/Quality/QualitySystem.h"

namespace app {

eng::gl::RenderDetail RenderDetailFor(const game::QualitySystem* quality) {
    eng::gl::RenderDetail detail;
    if (!quality) return detail;
    // A pixel error of 50 (Low) switches to half sampling at 160 m; smaller errors keep detail farther out.
    const float error = std::max(quality->TerrainPixelError(), 1.0f);
    detail.terrainHalfDistance = std::clamp(8000.0f / error, 60.0f, 600.0f);
    detail.terrainQuarterDistance = detail.terrainHalfDistance * 2.6f;
    detail.causticDistance = std::max(quality->CausticVisibilityDiameter() * 0.5f, 10.0f);
    detail.sway = quality->IsPlantWindOn();
    const int level = static_cast<int>(quality->GeneralGraphicsQuality());
    constexpr int kSpecks[] = {120, 300, 450, 600};
    constexpr int kRays[] = {6, 14, 20, 28};
    const int index = std::clamp(level, 0, 3);
    // Full size only at the top level; the software renderer pays for every pixel.
    constexpr float kScales[] = {0.5f, 0.6f, 0.85f, 1.0f};
    detail.renderScale = kScales[index];
    detail.speckCount = kSpecks[index];
    detail.godRayCount = kRays[index];
    return detail;
}

}  // namespace app
