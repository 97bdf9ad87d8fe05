/*
 * Hides and shows the sea floor, answers height queries, applies quality settings to the terrain
 * and its plants, and writes two shader globals from a day-night progress value. PreInit hides the
 * root, Init finds the wind keyword and prepares the parameters, PostInit stores the terrain's
 * height, and PostStartGame applies the quality settings for the first time. Later quality changes
 * arrive through the event that Init subscribes to.
 */
#include "Scripts/Game/Terrain/TerrainSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void TerrainSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_terrainRoot", _terrainRoot);
    visitor.Field("_terrain", _terrain);
    visitor.Field("_terrainGIColorParameter", _terrainGIColorParameter);
    visitor.Field("_terrainMinLightingParameter", _terrainMinLightingParameter);
    visitor.Field("_withWindPlantMaterials", _withWindPlantMaterials);
}

// Reports only an empty list; a null entry inside it is not reported.
void TerrainSystem::CheckContent(std::vector<std::string>& faults) const {
    if (_withWindPlantMaterials.empty())
        faults.emplace_back("_withWindPlantMaterials: expected at least one plant material (the wind keyword is "
                            "found on the first)");
}

void TerrainSystem::PreInit() {
    SafeSetActive(_terrainRoot, false);
}

void TerrainSystem::Init(Game& game) {
    _qualitySystem = game.GetQualitySystem();
    if (!_terrain) eng::Log::Error("TerrainSystem. No terrain is set; the sea floor reads as height 0");
    // The content loader refuses an empty list; a null entry is skipped.
    if (!_withWindPlantMaterials.empty() && _withWindPlantMaterials.front())
        _windKeyword = _withWindPlantMaterials.front()->FindKeyword(WindKeyword);
    _terrainGIColorParameter.Init(_terrainGIColorParameter.DayValue());
    // The starting value is read from the shader global itself, so this must run before
    // ApplyUnderWaterDayNightProgress overwrites that global with a blended value.
    _terrainMinLightingParameter.Init(GetWorld().Service<eng::ShaderGlobals>().GetFloat(TerrainMinLightingName));
    if (_qualitySystem) _qualitySystem->GeneralQualityChangedEvent.Add([this] { OnGeneralQualityChanged(); });
}

void TerrainSystem::PostInit() {
    // Read once, so moving the terrain up or down later would not change what GetTerrainHeight
    // adds.
    _terrainGlobalPositionY = _terrain ? _terrain->Object().GetTransform().Position().y : 0.0f;
}

void TerrainSystem::OnGeneralQualityChanged() {
    if (!_qualitySystem) return;
    if (_terrain) {
        _terrain->SetPixelError(_qualitySystem->TerrainPixelError());
        _terrain->SetDetailObjectDensity(_qualitySystem->TerrainDetailObjectDensity());
    }
    // Wind is set on the materials, so it is applied even when no terrain is set.
    SetPlantWind(_qualitySystem->IsPlantWindOn());
    ChangeTerrainDetailResolution(_qualitySystem->TerrainDetailResolutionPerPatch());
}

// Writes the default colour and lighting back to the globals and turns wind on, whatever the
// quality setting says.
void TerrainSystem::ProcessApplicationQuit() {
    ApplyDefaultDayNightValues();
    SetPlantWind(true);
}

void TerrainSystem::SetTerrainVisibility(bool isVisible) {
    SafeSetActive(_terrainRoot, isVisible);
}

// With the terrain object at y = -40 and a sampled height of 12.5, the result is -27.5.
float TerrainSystem::GetTerrainHeight(eng::Vector3 position) const {
    return _terrainGlobalPositionY + (_terrain ? _terrain->SampleHeight(position) : 0.0f);
}

void TerrainSystem::ApplyUnderWaterDayNightProgress(float progress) {
    _terrainGIColor = _terrainGIColorParameter.GetValue(progress);
    _terrainMinLighting = _terrainMinLightingParameter.GetValue(progress);
    ChangTerrainGIColor(_terrainGIColor);
    ChangTerrainMinLighting(_terrainMinLighting);
}

void TerrainSystem::ApplyDefaultDayNightValues() {
    ChangTerrainGIColor(_terrainGIColorParameter.DefaultValue());
    ChangTerrainMinLighting(_terrainMinLightingParameter.DefaultValue());
}

void TerrainSystem::ChangTerrainGIColor(eng::Vector4 color) {
    GetWorld().Service<eng::ShaderGlobals>().SetColor(TerrainGIColorName, color);
}

void TerrainSystem::ChangTerrainMinLighting(float value) {
    GetWorld().Service<eng::ShaderGlobals>().SetFloat(TerrainMinLightingName, value);
}

// The keyword found on the first material is used for every material in the list, so they all need
// to know it.
void TerrainSystem::SetPlantWind(bool isOn) {
    for (eng::Material* material : _withWindPlantMaterials)
        if (material) material->SetKeyword(_windKeyword, isOn);
}

void TerrainSystem::ChangeTerrainDetailResolution(int resolutionPerPatch) {
    // An unchanged value returns early, which spares copying every layer on a quality change that
    // leaves it alone.
    if (!_terrain || resolutionPerPatch == _terrain->DetailResolutionPerPatch()) return;
    // Setting the resolution clears the map; the plants are carried over by hand.
    std::vector<std::vector<int>> layers;
    layers.reserve(static_cast<std::size_t>(_terrain->DetailLayerCount()));
    for (int layer = 0; layer < _terrain->DetailLayerCount(); ++layer) layers.push_back(_terrain->GetDetailLayer(layer));
    // All layers must be read before this call. The overall resolution is passed back unchanged
    // and only the patch size differs, so the saved layers still match the grid when they are
    // written back by index.
    _terrain->SetDetailResolution(_terrain->DetailResolution(), resolutionPerPatch);
    _terrain->RefreshPrototypes();
    for (int layer = 0; layer < static_cast<int>(layers.size()); ++layer) _terrain->SetDetailLayer(layer, layers[static_cast<std::size_t>(layer)]);
}

}  // namespace game
