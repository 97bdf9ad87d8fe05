/*
 * Switches the radar on and off by the inventory's contents and gathers the nearby trackables that
 * the radar view draws. Init comes first, as it resolves the layer mask, the view and the
 * inventory subscription that the rest relies on; PostStartGame then sets the first on or off
 * state, and each inventory change repeats that check. While the radar is on, TryUseRadar runs a
 * sphere query around the player and rebuilds the list of handles. The view receives this system
 * in Init and pulls the list and the range from it, so nothing is pushed to it per collection.
 */
#include "Scripts/Game/Radar/RadarSystem.h"

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "Scripts/Game/Radar/RadarTrackable.h"
#include "Scripts/Game/Radar/RadarView.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void RadarSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_trackableLayer", _trackableLayer);
}

void RadarSystem::Init(Game& game) {
    _player = game.GetPlayer();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _playerInventory = _player ? _player->Inventory() : nullptr;
    std::vector<std::string> unknown;
    // Names that match no layer come back in the second argument and are logged below, so a
    // misspelt layer shows up in the log.
    _trackableMask = eng::Layers::MaskFromNames(_trackableLayer, &unknown);
    for (const std::string& name : unknown)
        eng::Log::Error(fmt::format("RadarSystem. Unknown layer '{}'", name));
    // The hit buffer also has 50 places, so the list does not outgrow this reserve while the two
    // numbers agree.
    _currentTrackables.reserve(MaxTrackables);
    UnderWaterPlayerCharacter* diver =
        _playerCharacterSystem ? _playerCharacterSystem->UnderWaterCharacter() : nullptr;
    _radarView = diver ? diver->Radar() : nullptr;
    if (_radarView) _radarView->Init(*this);
    // A handle of 0 means not subscribed yet; the check keeps a repeated Init from adding the
    // handler twice.
    if (_playerInventory && !_inventoryHandle)
        _inventoryHandle =
            _playerInventory->InventoryItemsChangedEvent.Add(this, &RadarSystem::OnInventoryItemsChanged);
}

void RadarSystem::OnDestroy() {
    // The event was given a pointer to this object, so the subscription must end before the object
    // does.
    if (_playerInventory) _playerInventory->InventoryItemsChangedEvent.Remove(&_inventoryHandle);
}

void RadarSystem::PostStartGame() {
    RefreshRadarActivity();
}

float RadarSystem::RadarRange() const {
    return _player ? _player->GetParameterValue(ParameterType::RadarRange) : 0.0f;
}

bool RadarSystem::HasRadarInInventory() const {
    return _playerInventory && _playerInventory->HasItemUsableTypeInInventory(ItemUsableType::Radar);
}

void RadarSystem::RefreshRadarActivity() {
    if (HasRadarInInventory())
        ActivateRadar();
    else
        DeactivateRadar();
}

void RadarSystem::ActivateRadar() {
    // Logged on the change from off to on, while the view's object is set on every call; repeating
    // the call is harmless.
    if (!_isRadarActive) eng::Log::Info("RadarSystem. Radar on");
    _isRadarActive = true;
    if (_radarView) SafeSetActive(&_radarView->Object(), true);
}

void RadarSystem::DeactivateRadar() {
    if (_isRadarActive) eng::Log::Info("RadarSystem. Radar off");
    // The last collected list stays as it is; switching the view's object off is what takes the
    // disk away.
    _isRadarActive = false;
    if (_radarView) SafeSetActive(&_radarView->Object(), false);
}

void RadarSystem::TryUseRadar() {
    if (_isRadarActive) CollectTrackableObjects();
}

void RadarSystem::CollectTrackableObjects() {
    if (!_playerCharacterSystem) return;
    const int count = GetWorld().Service<eng::PhysicsWorld>().OverlapSphereNonAlloc(
        _playerCharacterSystem->PlayerPosition(), RadarRange(), _trackableMask, _hitColliders, true);
    _currentTrackables.clear();
    // The buffer is reused between queries, so places from count onwards may hold pointers from an
    // earlier one and must not be read.
    for (int i = 0; i < count; ++i) {
        eng::Collider* collider = _hitColliders[static_cast<std::size_t>(i)];
        RadarTrackable* trackable = collider->Object().GetComponent<RadarTrackable>();
        // A collider on the layer without the component is reported and left out, so the list can
        // be shorter than count.
        if (!trackable) {
            // Kept word for word, typo and all: log searches look for this line.
            eng::Log::Error("RadarSystem. Object '" + collider->Object().Name() +
                            "' has trackable layer bun not trackable component");
            continue;
        }
        _currentTrackables.emplace_back(trackable);
    }
    // Said when it changes, not every second.
    if (static_cast<int>(_currentTrackables.size()) != _lastTrackedCount) {
        // The start value of -1 matches no size, so the first collection is logged even when it
        // finds nothing. Counts of 3, 3, 5 give two lines.
        _lastTrackedCount = static_cast<int>(_currentTrackables.size());
        eng::Log::Info(fmt::format("RadarSystem. Tracking {} objects", _lastTrackedCount));
    }
}

}  // namespace game
