/*
 * Runs a timed scan and keeps two lists of databank ids, scanned and watched. StartScan stores the
 * target and fills the timer, PerFrameProcess counts it down while the target is still among the
 * interactables, and success and failure both end in FinishScan, which restores the normal state
 * before it handles the result. An id is a record's position in the collection, and the lists and
 * the save hold ids rather than pointers. Saved lists must be loaded before PostStartGame, which
 * treats an empty scanned list as a new game.
 */
#include "Scripts/Game/Scan/ScanSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/ArrayExtentions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Scan/IScannableObject.h"
#include "Scripts/Game/Scan/ScannableObjectInfo.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

using ArrayExtentions::Contains;

void ScanSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_scannableObjectsCollection", _scannableObjectsCollection);
    visitor.Field("_scanningTime", _scanningTime);
    visitor.Field("_scanningSound", _scanningSound);
    visitor.Field("_successFinishSound", _successFinishSound);
}

void ScanSystem::Init(Game& game) {
    PlayerCharacterSystem* bodies = game.GetPlayerCharacterSystem();
    UnderWaterPlayerCharacter* diver = bodies ? bodies->UnderWaterCharacter() : nullptr;
    Init(game.GetInteractableSystem(), game.GetAudioSystem(), diver ? diver->Scanner() : nullptr);
    Player* player = game.GetPlayer();
    // The inventory is asked at each call, so a scanner gained or lost after Init counts at once.
    _hasScannerInInventory = [player] {
        const PlayerInventory* inventory = player ? player->Inventory() : nullptr;
        return inventory && inventory->HasItemUsableTypeInInventory(ItemUsableType::Scanner);
    };
    UISystem* ui = game.GetUI();
    if (ShortMessagesSystem* messages = ui ? ui->GetShortMessagesSystem() : nullptr)
        ObjectOutsideScannerRangeEvent.Add([messages] { messages->ShowObjectOutsideScannerRange(); });
}

void ScanSystem::Init(InteractableSystem* interactableSystem, AudioSystem* audioSystem,
                      eng::SceneObject* scanner) {
    _interactableSystem = interactableSystem;
    _audioSystem = audioSystem;
    _scanner = scanner;
    // Cleared first, so a second Init does not list the records twice.
    _objectInfos.clear();
    if (_scannableObjectsCollection) {
        // Disabled records are left out, so a position in this list is not an id. With A, a
        // disabled B, and C, the list holds A and C, yet C keeps id 2.
        for (ScannableObjectInfo* info : _scannableObjectsCollection->ObjectInfos())
            if (info && info->IsEnabled()) _objectInfos.push_back(info);
    } else {
        eng::Log::Error("ScanSystem.Init. There is no databank collection");
    }
    SetScannerVisible(false);
}

void ScanSystem::PostStartGame() {
    // The first record counts as scanned from the start and waits unwatched in the databank; an empty
    // collection has no record 0 to give.
    const bool hasFirstRecord =
        _scannableObjectsCollection && !_scannableObjectsCollection->ObjectInfos().empty();
    // Loaded progress is left alone: the first record is added only when nothing has been scanned.
    if (_scannedObjectIds.empty() && hasFirstRecord) _scannedObjectIds.push_back(0);
    // Raised even when nothing was added, so listeners can pick up lists that LoadFromDictionary
    // replaced without an event.
    WatchedRecordChangedEvent.Raise();
}

void ScanSystem::StartScan(IScannableObject* scannable, IInteractable* interactable) {
    if (!scannable) {
        eng::Log::Error("ScanSystem.StartScan. scannable is null");
        return;
    }
    // Custom scannables have no record to look up, so they skip this test and can be scanned again
    // and again.
    if (!scannable->IsCustomScannable() && IsScanned(scannable->GetScannableObjectInfo())) {
        eng::Log::Error(fmt::format("ScanSystem.StartScan. {} is already scanned", scannable->ObjectName()));
        return;
    }
    _isScanning = true;
    _scannableObject = scannable;
    _scannableInteractable = interactable;
    _scanningTimer = _scanningTime;
    SetScannerVisible(true);
    if (_interactableSystem) _interactableSystem->SetInteractionWidgetVisibility(false);
    if (_audioSystem && _scanningSound) _audioSystem->PlayLoopedSound(_scanningSound);
}

void ScanSystem::PerFrameProcess(float deltaTime) {
    if (!_isScanning) return;
    // Checked before the countdown, so a target lost in the final frame fails the scan. It also
    // comes before FinishScan(true) uses the stored scannable pointer. A missing interactable
    // system ends the scan in the same way.
    if (!_interactableSystem || !_interactableSystem->HasInteractable(_scannableInteractable)) {
        ObjectOutsideScannerRangeEvent.Raise();
        FinishScan(false);
        return;
    }
    // With the default 6 seconds and frames of 0.5, the twelfth frame brings the timer to 0 and
    // completes the scan.
    _scanningTimer -= deltaTime;
    if (_scanningTimer <= 0.0f) FinishScan(true);
}

// The flag, scanner, widget and looped sound are reset first, so each early return below leaves
// the system ready for another scan.
void ScanSystem::FinishScan(bool success) {
    _isScanning = false;
    SetScannerVisible(false);
    if (_interactableSystem) _interactableSystem->SetInteractionWidgetVisibility(true);
    if (_audioSystem && _scanningSound) _audioSystem->StopLoopedSound(_scanningSound);

    if (!success) {
        RefreshInteractables();
        eng::Log::Info("ScanSystem.FinishScan. Not successed");
        return;
    }
    IScannableObject* scannable = _scannableObject;
    if (scannable->IsCustomScannable()) {
        scannable->ProcessCustomFinishScanningLogic();
        if (_audioSystem && _successFinishSound) _audioSystem->PlaySound(_successFinishSound);
        RefreshInteractables();
        return;
    }
    const ScannableObjectInfo* record = scannable->GetScannableObjectInfo();
    const int id = GetScannableObjectId(record);
    if (id < 0) {
        // The saved list holds databank ids only: a record that is not in the collection is not kept.
        RefreshInteractables();
        eng::Log::Error(
            fmt::format("ScanSystem.FinishScan. {} has no record in the databank", scannable->ObjectName()));
        return;
    }
    // StartScan already refuses scanned records; this repeats the test in case the list changed
    // while the timer ran, and keeps the id from being added twice.
    if (IsScanned(id)) {
        RefreshInteractables();
        eng::Log::Error(fmt::format("ScanSystem.FinishScan. {} is already scanned", scannable->ObjectName()));
        return;
    }
    // Added before the refresh and the events, so whoever asks IsScanned in response already gets
    // true.
    _scannedObjectIds.push_back(id);
    RefreshInteractables();
    if (_audioSystem && _successFinishSound) _audioSystem->PlaySound(_successFinishSound);
    WatchedRecordChangedEvent.Raise();
    ObjectScannedEvent.Raise(*record);
}

float ScanSystem::ScanningProgress() const {
    if (!_isScanning || _scanningTime <= 0.0f) return 0.0f;
    // The timer runs down, so the fraction is turned round: 1.5 seconds left of 6 gives 1 - 0.25 =
    // 0.75.
    return std::clamp(1.0f - _scanningTimer / _scanningTime, 0.0f, 1.0f);
}

bool ScanSystem::CanShowScanButton(const IScannableObject* scannable) const {
    if (!scannable) {
        eng::Log::Error("ScanSystem.CanShowScanButton. scannableInteractable is null");
        return true;
    }
    if (!scannable->IsCustomScannable() && IsScanned(scannable->GetScannableObjectInfo())) return false;
    return HasScannerInInventory();
}

bool ScanSystem::IsScanned(int id) const {
    return Contains(_scannedObjectIds, id);
}

bool ScanSystem::IsScanned(const ScannableObjectInfo* record) const {
    return IsScanned(GetScannableObjectId(record));
}

// Gives -1 when there is no collection, when the record is null, or when it is not in the
// collection.
int ScanSystem::GetScannableObjectId(const ScannableObjectInfo* record) const {
    if (!_scannableObjectsCollection) return -1;
    return _scannableObjectsCollection->GetScannableObjectId(record);
}

bool ScanSystem::HasScannerInInventory() const {
    // Calling an empty std::function throws, so it is tested before the call.
    return _hasScannerInInventory && _hasScannerInInventory();
}

bool ScanSystem::IsRecordWatched(int id) const {
    return Contains(_watchedRecordObjectIds, id);
}

// Looks for a scanned record that is still unopened. With 0, 2 and 5 scanned, 0 and 2 watched and
// 5 disabled, the answer is true; were 5 enabled, it would be false.
bool ScanSystem::IsAllRecordsWatched() const {
    const std::vector<ScannableObjectInfo*>* all =
        _scannableObjectsCollection ? &_scannableObjectsCollection->ObjectInfos() : nullptr;
    for (int id : _scannedObjectIds) {
        // The databank never lists a disabled record, so nobody could ever open it: it must not keep the badge lit.
        if (all && id >= 0 && id < static_cast<int>(all->size())) {
            const ScannableObjectInfo* record = (*all)[static_cast<std::size_t>(id)];
            if (record && !record->IsEnabled()) continue;
        }
        if (!IsRecordWatched(id)) return false;
    }
    return true;
}

void ScanSystem::MarkAsWatchedRecord(const ScannableObjectInfo* record) {
    const int id = GetScannableObjectId(record);
    // Keeps the list free of repeats and spares listeners an event when nothing changed.
    if (IsRecordWatched(id)) return;
    _watchedRecordObjectIds.push_back(id);
    WatchedRecordChangedEvent.Raise();
}

// Raises no event, and record 0 comes back only when PostStartGame runs again.
void ScanSystem::ResetProgress() {
    _scannedObjectIds.clear();
    _watchedRecordObjectIds.clear();
}

// Only the two lists are saved; a scan in progress is not.
DJ::SaveMap ScanSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    map.Set(ScannedKey, DJ::IntArray(_scannedObjectIds.begin(), _scannedObjectIds.end()));
    map.Set(WatchedKey, DJ::IntArray(_watchedRecordObjectIds.begin(), _watchedRecordObjectIds.end()));
    return map;
}

// Replaces both lists instead of merging into them.
void ScanSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    const std::vector<std::int32_t> scanned = DE::GetIntList(map, ScannedKey);
    const std::vector<std::int32_t> watched = DE::GetIntList(map, WatchedKey);
    _scannedObjectIds.assign(scanned.begin(), scanned.end());
    _watchedRecordObjectIds.assign(watched.begin(), watched.end());
}

void ScanSystem::RefreshInteractables() {
    if (_interactableSystem) _interactableSystem->Refresh();
}

void ScanSystem::SetScannerVisible(bool isVisible) {
    SafeSetActive(_scanner, isVisible);
}

}  // namespace game
