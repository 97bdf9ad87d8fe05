#pragma once

#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class SceneObject;
}  // namespace eng

namespace game {

class AnalyticsSystem;
class AudioSystem;
class Game;
class LocationPointer;
class PlayerCharacterSystem;
class Quest;

// The tutorial as one linear chain: at most one quest is active, the next one that is neither disabled nor
// already satisfied follows each completion, and the chain's position is saved.
class QuestsSystem : public eng::Component {
    ENG_COMPONENT("QuestsSystem")
    LocationPointer* _questPointer = nullptr;
    float _questPointerBorderSize = 100.0f;
    eng::SceneObject* _questPointerToHomeShip = nullptr;
    eng::SceneObject* _questPointerToCraftStation = nullptr;
    eng::SceneObject* _questPointerToExitFromHomeShip = nullptr;
    eng::SceneObject* _questPointerToMedKit = nullptr;
    eng::SceneObject* _questPointerToMainChest = nullptr;
    eng::AudioClip* _questCompleteSound = nullptr;
    std::vector<Quest*> _quests;
    bool _hasActiveQuest = false;
    int _activeQuestIndex = -1;
    Quest* _activeQuest = nullptr;

    AnalyticsSystem* _analyticsSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    struct Subscription {
        Quest* quest;
        eng::EventHandle completed;
        eng::EventHandle pointer;
    };
    std::vector<Subscription> _subscriptions;

public:
    static constexpr const char* SaveKey = "Index";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // Without a game, for tests: the chain is the given quests, already set up by the caller.
    void InitStandalone(std::vector<Quest*> quests);
    void PostStartGame();
    void PerFrameProcess();
    void PerSecondProcess();
    void LateUpdateProcess();
    void ResetQuests();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    bool HasActiveQuest() const { return _hasActiveQuest; }
    // None while no quest is active.
    Quest* ActiveQuest() const { return _hasActiveQuest ? _activeQuest : nullptr; }
    int ActiveQuestIndex() const { return _activeQuestIndex; }
    const std::vector<Quest*>& Quests() const { return _quests; }
    LocationPointer* QuestPointer() const { return _questPointer; }
    float QuestPointerBorderSize() const { return _questPointerBorderSize; }
    eng::SceneObject* QuestPointerToHomeShip() const { return _questPointerToHomeShip; }
    eng::SceneObject* QuestPointerToCraftStation() const { return _questPointerToCraftStation; }
    eng::SceneObject* QuestPointerToExitFromHomeShip() const { return _questPointerToExitFromHomeShip; }
    eng::SceneObject* QuestPointerToMedKit() const { return _questPointerToMedKit; }
    eng::SceneObject* QuestPointerToMainChest() const { return _questPointerToMainChest; }
    // The oxygen-balloon quests keep the day standing still in the home room.
    bool IsActiveQuestPausingDayInRoom() const;

    eng::Event<> QuestStateChangedEvent;

private:
    void SubscribeQuests();
    void TryActivateQuest(int targetIndex);
    void RefreshQuestPointer(eng::SceneObject* target, bool showHighlight);
    void HideQuestPointer();
    void OnQuestCompleted(Quest* quest);
};

}  // namespace game
