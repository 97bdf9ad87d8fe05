#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class Game;
class MedKitStationInteractable;

// Prepares one med kit at a time on a cooldown; ready at the start of a game.
class MedKitStation : public eng::Component {
    ENG_COMPONENT("MedKitStation")
    int _cooldown = 300;
    // The item's name in the item database.
    std::string _medKitItemName;
    const eng::ItemDefinition* _medKitItem = nullptr;
    int _leftTimeSeconds = 0;
    // One med kit, with the flying animation; false when it does not fit.
    std::function<bool(const eng::ItemDefinition&)> _tryAddItem;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void CollectMedKit();
    void PerSecondProcess();
    void ResetProgress() { _leftTimeSeconds = 0; }

    bool IsReadyToCollect() const { return _leftTimeSeconds <= 0; }
    float LeftTimePercent() const;
    int LeftTimeSeconds() const { return _leftTimeSeconds; }
    int Cooldown() const { return _cooldown; }
    const eng::ItemDefinition* MedKitItem() const { return _medKitItem; }

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    // For tools and tests: what the scene and Init would set.
    void Configure(int cooldown, const eng::ItemDefinition* item) {
        _cooldown = cooldown;
        _medKitItem = item;
    }
    void SetTryAddItem(std::function<bool(const eng::ItemDefinition&)> tryAddItem) {
        _tryAddItem = std::move(tryAddItem);
    }

    eng::Event<> MedKitCollected;
};

// The station's look in the home room: the ready target or the countdown, and the progress text.
class MedKitStationView : public eng::Component {
    ENG_COMPONENT("MedKitStationView")
    MedKitStationInteractable* _readyToCollectInteractable = nullptr;
    eng::SceneObject* _notReadyToCollectInteractable = nullptr;
    eng::TextLabel* _timerText = nullptr;
    eng::Vector4 _readyTimerTextColor{0.0f, 1.0f, 0.0f, 1.0f};
    eng::Vector4 _notReadyTimerTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    MedKitStation* _medKitStation = nullptr;
    // The station and its view may go in either order when the scene ends: the handler checks this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Bind(MedKitStation& station);
    void PerSecProcess() { Refresh(); }
    void Refresh();

    void SetParts(MedKitStationInteractable* ready, eng::SceneObject* notReady, eng::TextLabel* text) {
        _readyToCollectInteractable = ready;
        _notReadyToCollectInteractable = notReady;
        _timerText = text;
    }
};

}  // namespace game
