#include "Scripts/Game/Water/WaterSystem.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"

namespace game {

void WaterSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_waterSurfaceHeight", _waterSurfaceHeight);
    visitor.Field("_overWaterSkyColor", _overWaterSkyColor);
    visitor.Field("_overWaterFogColor", _overWaterFogColor);
    visitor.Field("_overWaterFogDensity", _overWaterFogDensity);
    visitor.Field("_underWaterFogColor", _underWaterFogColor);
    visitor.Field("_underWaterFogDensity", _underWaterFogDensity);
}

void WaterSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("WaterSystem is a placeholder");
}

void WaterSystem::PreInit() {}

void WaterSystem::PostStartGame() {}

void WaterSystem::ApplyOverWaterState() {
    auto& render = GetWorld().Service<eng::RenderSettings>();
    render.SetSkyColor(_overWaterSkyColor);
    render.SetFogColor(_overWaterFogColor);
    render.SetFogDensity(_overWaterFogDensity);
}

void WaterSystem::ApplyUnderWaterState() {
    auto& render = GetWorld().Service<eng::RenderSettings>();
    // The view clears to the sky colour, so under water it is the colour the fog fades into.
    render.SetSkyColor(_underWaterFogColor);
    render.SetFogColor(_underWaterFogColor);
    render.SetFogDensity(_underWaterFogDensity);
    render.SetFogEnabled(true);
}

}  // namespace game
