#pragma once

#include <functional>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class IInteractable;
class IScannableObject;
class InteractableSystem;
class ScannableObjectInfo;
class ScannableObjectsCollection;

// The timed scan of what the player looks at, and the databank's scanned and watched records (section
// "SS"). A scan lasts only while its target stays under the interaction ray; the gameplay frame list
// drives it, so a paused game holds it where it is.
class ScanSystem : public eng::Component {
    ENG_COMPONENT("ScanSystem")
    ScannableObjectsCollection* _scannableObjectsCollection = nullptr;
    float _scanningTime = 6.0f;
    eng::AudioClip* _scanningSound = nullptr;
    eng::AudioClip* _successFinishSound = nullptr;
    std::vector<int> _scannedObjectIds;
    std::vector<int> _watchedRecordObjectIds;
    std::vector<ScannableObjectInfo*> _objectInfos;
    bool _isScanning = false;
    float _scanningTimer = 0.0f;
    IScannableObject* _scannableObject = nullptr;
    IInteractable* _scannableInteractable = nullptr;

    AudioSystem* _audioSystem = nullptr;
    InteractableSystem* _interactableSystem = nullptr;
    eng::SceneObject* _scanner = nullptr;
    std::function<bool()> _hasScannerInInventory;

public:
    static constexpr const char* ScannedKey = "Scanned";
    static constexpr const char* WatchedKey = "Watched";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // What Init takes from the game, handed in directly.
    void Init(InteractableSystem* interactableSystem, AudioSystem* audioSystem, eng::SceneObject* scanner);
    void PostStartGame();
    void PerFrameProcess(float deltaTime);

    void StartScan(IScannableObject* scannable, IInteractable* interactable);
    bool CanShowScanButton(const IScannableObject* scannable) const;
    bool IsScanned(int id) const;
    bool IsScanned(const ScannableObjectInfo* record) const;
    int GetScannableObjectId(const ScannableObjectInfo* record) const;
    bool HasScannerInInventory() const;
    bool IsRecordWatched(int id) const;
    bool IsAllRecordsWatched() const;
    void MarkAsWatchedRecord(const ScannableObjectInfo* record);
    void ResetProgress();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    // The enabled records in collection order.
    const std::vector<ScannableObjectInfo*>& ObjectInfos() const { return _objectInfos; }
    const std::vector<int>& ScannedObjectIds() const { return _scannedObjectIds; }
    const std::vector<int>& WatchedRecordObjectIds() const { return _watchedRecordObjectIds; }
    ScannableObjectsCollection* Collection() const { return _scannableObjectsCollection; }
    void SetCollection(ScannableObjectsCollection* collection) { _scannableObjectsCollection = collection; }

    // The running scan, for its progress widget.
    bool IsScanning() const { return _isScanning; }
    float ScanningTime() const { return _scanningTime; }
    float ScanningTimer() const { return _scanningTimer; }
    // 0 at the start of a scan, 1 when it completes.
    float ScanningProgress() const;
    const IScannableObject* CurrentScannable() const { return _isScanning ? _scannableObject : nullptr; }

    // Whether the player holds a scanner; Init asks the player's inventory, and without an answer nobody
    // does.
    void SetScannerCheck(std::function<bool()> hasScannerInInventory) {
        _hasScannerInInventory = std::move(hasScannerInInventory);
    }

    // The scanned or watched lists changed.
    eng::Event<> WatchedRecordChangedEvent;
    // A record was newly scanned.
    eng::Event<const ScannableObjectInfo&> ObjectScannedEvent;
    // A scan ended because its object left the ray: the "Messages/Object outside scanner range" toast.
    eng::Event<> ObjectOutsideScannerRangeEvent;

private:
    void FinishScan(bool success);
    void RefreshInteractables();
    void SetScannerVisible(bool isVisible);
};

}  // namespace game
