/*
 * Hands out a med kit and then counts down a cooldown in whole seconds before the next one.
 * CollectMedKit starts the countdown, PerSecondProcess lowers it, and the dictionary methods carry
 * the seconds left across a save. The view redraws when it is bound and when a kit is collected.
 * The countdown itself raises no event, so the percentage on screen moves only when Refresh is
 * called.
 */
#include "Scripts/Game/Stations/MedKitStation.h"

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Interaction/SimpleInteractables.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

void MedKitStation::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_cooldown", _cooldown);
    // Content gives the item by name; Init looks it up in the registry.
    visitor.Field("_medKitItem", _medKitItemName);
}

void MedKitStation::Init(Game& game) {
    if (_cooldown <= 0) {
        // The progress divides by it, and a station without a wait would hand out med kits without end.
        eng::Log::Error(fmt::format("MedKitStation.Init. The cooldown {} is not above 0; it is 300", _cooldown));
        _cooldown = 300;
    }
    // An item that is already set is kept, and the name is not looked up.
    if (!_medKitItem && !_medKitItemName.empty()) {
        _medKitItem = GetWorld().Service<eng::ItemRegistry>().FindItem(std::string_view(_medKitItemName));
        if (!_medKitItem) {
            eng::Log::Error(fmt::format("MedKitStation.Init. There is no item '{}'", _medKitItemName));
        }
    }
    Player* player = game.GetPlayer();
    _tryAddItem = [player](const eng::ItemDefinition& item) {
        if (!player || !player->Inventory()) return false;
        return player->Inventory()->TryAddItemToInventory(eng::ItemInfo{&item, 1}, true);
    };
}

float MedKitStation::LeftTimePercent() const {
    if (_cooldown <= 0) return 100.0f;
    // With a cooldown of 300 and 75 seconds left, (300 - 75) * 100 = 22500, and dividing by 300
    // gives 75 percent. Nothing left gives 100.
    const int done = (_cooldown - _leftTimeSeconds) * 100;
    return static_cast<float>(done) / static_cast<float>(_cooldown);
}

void MedKitStation::CollectMedKit() {
    if (_leftTimeSeconds > 0) {
        eng::Log::Error("MedKit is not ready");
        return;
    }
    if (!_medKitItem) {
        eng::Log::Error("CollectMedKit. The station has no med-kit item");
        return;
    }
    // The cooldown starts only after the item has gone in, so a refused kit leaves the station
    // ready for another try.
    if (!_tryAddItem || !_tryAddItem(*_medKitItem)) return;
    // This comes before the event because the view's handler reads the seconds left and would
    // otherwise still show the station as ready.
    _leftTimeSeconds = _cooldown;
    MedKitCollected.Raise();
}

void MedKitStation::PerSecondProcess() {
    if (_leftTimeSeconds > 0) --_leftTimeSeconds;
}

DJ::SaveMap MedKitStation::SaveToDictionary() const {
    DJ::SaveMap map;
    DE::SetInt(map, "Left", _leftTimeSeconds, 0);
    return map;
}

void MedKitStation::LoadFromDictionary(const DJ::SaveMap* map) {
    _leftTimeSeconds = DE::GetInt(map, "Left", 0);
    // The value is brought into the range 0 to _cooldown: -5 becomes 0, and 500 under a cooldown
    // of 300 becomes 300. Left at 500, LeftTimePercent would give about -67.
    if (_leftTimeSeconds < 0) _leftTimeSeconds = 0;
    if (_leftTimeSeconds > _cooldown && _cooldown > 0) {
        eng::Log::Error(fmt::format("MedKitStation.LoadFromDictionary. {} s left is beyond the cooldown; {} s",
                                    _leftTimeSeconds, _cooldown));
        _leftTimeSeconds = _cooldown;
    }
}

void MedKitStationView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_readyToCollectInteractable", _readyToCollectInteractable);
    visitor.Field("_notReadyToCollectInteractable", _notReadyToCollectInteractable);
    visitor.Field("_timerText", _timerText);
    visitor.Field("_readyTimerTextColor", _readyTimerTextColor);
    visitor.Field("_notReadyTimerTextColor", _notReadyTimerTextColor);
}

void MedKitStationView::Init(Game& game) {
    StationsSystem* stations = game.GetStationsSystem();
    if (!stations || !stations->GetMedKitStation()) {
        eng::Log::Error("MedKitStationView.Init. There is no med-kit station");
        return;
    }
    Bind(*stations->GetMedKitStation());
}

void MedKitStationView::Bind(MedKitStation& station) {
    // Binding the same station again only redraws; a second subscription would refresh twice for
    // each kit.
    if (_medKitStation == &station) {
        Refresh();
        return;
    }
    _medKitStation = &station;
    // The handler captures a plain this, so it checks the weak pointer first and does nothing once
    // _alive has been released.
    std::weak_ptr<bool> alive = _alive;
    station.MedKitCollected.Add([this, alive] {
        if (!alive.expired()) Refresh();
    });
    Refresh();
}

void MedKitStationView::Refresh() {
    if (!_medKitStation) return;
    // Readiness follows the seconds left, not the rounded text. With 1 second left of 300 the
    // label already reads 100%, yet the station still shows as not ready.
    const bool ready = _medKitStation->LeftTimeSeconds() <= 0;
    if (_readyToCollectInteractable) SafeSetActive(&_readyToCollectInteractable->Object(), ready);
    SafeSetActive(_notReadyToCollectInteractable, !ready);
    if (_timerText) {
        _timerText->SetColor(ready ? _readyTimerTextColor : _notReadyTimerTextColor);
        _timerText->SetText(fmt::format("{:.0f}%", _medKitStation->LeftTimePercent()));
    }
}

}  // namespace game
