/*
 * Shows and hides the home room, switches its ambient-occlusion objects with the quality setting,
 * and passes the once-a-second tick to the med-kit station while the room is visible.
 */
#include "Scripts/Game/Rooms/MainHomeRoom.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Stations/MedKitStation.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace game {

void MainHomeRoom::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_ambientOcclusionRoot", _ambientOcclusionRoot);
    visitor.Field("_medKitStationView", _medKitStationView);
}

void MainHomeRoom::Init(Game& game) {
    _qualitySystem = game.GetQualitySystem();
    // The event covers later changes only; RoomsSystem applies the starting quality in its
    // PostStartGame. The handler captures this room, so the room must outlive its subscription.
    if (_qualitySystem) _qualitySystem->GeneralQualityChangedEvent.Add([this] { ApplyQualitySettings(); });
    if (_medKitStationView) _medKitStationView->Init(game);
}

void MainHomeRoom::PerSecProcess() {
    if (_isVisible && _medKitStationView) _medKitStationView->PerSecProcess();
}

void MainHomeRoom::ApplyQualitySettings() {
    if (_qualitySystem) SafeSetActive(_ambientOcclusionRoot, _qualitySystem->IsAmbientOcclusionOn());
}

void MainHomeRoom::Show() {
    _isVisible = true;
    Object().SetActive(true);
}

void MainHomeRoom::Hide() {
    _isVisible = false;
    Object().SetActive(false);
}

}  // namespace game
