/*
 * Runs the quests as a chain in which one is active at a time and its completion activates the
 * next enabled quest whose goal is not yet met. Init tidies the list and subscribes to the quests,
 * a load restores the saved index, and PostStartGame activates from that index. From then on the
 * active quest is polled each second, OnQuestCompleted advances the chain, and the pointer follows
 * the quest's target. The index is the only progress saved.
 */
#include "Scripts/Game/Quests/QuestsSystem.h"

#include <algorithm>
#include <string>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/LocationPointers/LocationPointer.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Quests/Quest.h"
#include "Scripts/Game/Quests/TutorialQuests.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

void QuestsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_questPointer", _questPointer);
    visitor.Field("_questPointerBorderSize", _questPointerBorderSize);
    visitor.Field("_questPointerToHomeShip", _questPointerToHomeShip);
    visitor.Field("_questPointerToCraftStation", _questPointerToCraftStation);
    visitor.Field("_questPointerToExitFromHomeShip", _questPointerToExitFromHomeShip);
    visitor.Field("_questPointerToMedKit", _questPointerToMedKit);
    visitor.Field("_questPointerToMainChest", _questPointerToMainChest);
    visitor.Field("_questCompleteSound", _questCompleteSound);
    visitor.Field("_quests", _quests);
}

void QuestsSystem::Init(Game& game) {
    _analyticsSystem = game.GetAnalyticsSystem();
    _audioSystem = game.GetAudioSystem();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _activeQuest = nullptr;
    _hasActiveQuest = false;
    // If no load follows, -1 makes PostStartGame start the walk at the first quest.
    _activeQuestIndex = -1;
    HideQuestPointer();
    // A quest the scene names but that did not resolve is left out, so the chain never holds a null link.
    _quests.erase(std::remove(_quests.begin(), _quests.end(), nullptr), _quests.end());
    // Disabled quests are not initialised but stay in the list, so switching one off does not
    // shift the indexes of those behind it.
    for (Quest* quest : _quests)
        if (!quest->IsDisabled()) quest->Init(game);
    SubscribeQuests();
}

// Does the list, the reset and the subscriptions of Init, but calls no Quest::Init and leaves the
// analytics, audio and character pointers as they are.
void QuestsSystem::InitStandalone(std::vector<Quest*> quests) {
    _quests = std::move(quests);
    _quests.erase(std::remove(_quests.begin(), _quests.end(), nullptr), _quests.end());
    _activeQuest = nullptr;
    _hasActiveQuest = false;
    _activeQuestIndex = -1;
    HideQuestPointer();
    SubscribeQuests();
}

// Old handlers go first, so a repeated Init does not have each completion handled twice. The
// quests subscribed before must still exist at that point, because their events are accessed.
void QuestsSystem::SubscribeQuests() {
    // Once for the life of the system: a cloud load runs PostStartGame again but never Init.
    for (const Subscription& subscription : _subscriptions) {
        subscription.quest->CompletedEvent.Remove(subscription.completed);
        subscription.quest->ChangedQuestPointerTargetEvent.Remove(subscription.pointer);
    }
    _subscriptions.clear();
    for (Quest* quest : _quests) {
        if (quest->IsDisabled()) continue;
        _subscriptions.push_back(
            {quest, quest->CompletedEvent.Add([this](Quest* completed) { OnQuestCompleted(completed); }),
             quest->ChangedQuestPointerTargetEvent.Add(
                 [this](eng::SceneObject* target, bool highlight) { RefreshQuestPointer(target, highlight); })});
    }
}

void QuestsSystem::TryActivateQuest(int targetIndex) {
    // Activating the running quest again would call its OnActivate a second time and add its
    // handlers twice.
    if (_hasActiveQuest && targetIndex == _activeQuestIndex) return;
    // An index that failed to load or was saved negative starts the walk at the first quest.
    const int start = std::max(targetIndex, 0);
    // An index past the end skips the loop and leaves no active quest.
    for (int i = start; i < static_cast<int>(_quests.size()); ++i) {
        Quest* quest = _quests[static_cast<std::size_t>(i)];
        // A quest whose goal is already met is passed over without being activated or completed,
        // so it raises no event. From index 2, with 2 disabled and 3 already met, the walk
        // activates 4.
        if (quest->IsDisabled() || quest->CanComplete()) continue;
        _activeQuest = quest;
        _activeQuestIndex = i;
        _hasActiveQuest = true;
        // The members are set first, so code run by OnActivate already finds this quest as the
        // active one.
        quest->Activate();
        RefreshQuestPointer(quest->GetQuestPointerTarget(), false);
        return;
    }
    // End of the chain. _activeQuestIndex keeps its last value, so the flag and the pointer, not
    // the index, tell that no quest is left.
    _activeQuest = nullptr;
    _hasActiveQuest = false;
    RefreshQuestPointer(nullptr, false);
}

// A null target hides the pointer, which covers both a quest without a place to show and the end
// of the chain.
void QuestsSystem::RefreshQuestPointer(eng::SceneObject* target, bool showHighlight) {
    if (!_questPointer) return;
    if (!target) {
        _questPointer->Hide();
        return;
    }
    _questPointer->Show(target);
    _questPointer->SetHighlightVisibility(showHighlight);
}

void QuestsSystem::HideQuestPointer() {
    if (_questPointer) _questPointer->Hide();
}

void QuestsSystem::OnQuestCompleted(Quest* quest) {
    HideQuestPointer();
    const auto found = std::find(_quests.begin(), _quests.end(), quest);
    // The index comes from the list, not from _activeQuestIndex; a quest that is not in the list
    // ends here with the pointer hidden.
    if (found == _quests.end()) return;
    const int index = static_cast<int>(found - _quests.begin());
    // Comes before the event, so listeners already see the next quest. The log and the analytics
    // below still report the finished quest's index.
    TryActivateQuest(index + 1);
    QuestStateChangedEvent.Raise();
    eng::Log::Info("QuestCompleted " + std::to_string(index));
    if (_analyticsSystem) _analyticsSystem->LogGameEvent("QuestCompleted", std::to_string(index));
    if (_questCompleteSound && _audioSystem) _audioSystem->PlaySound(_questCompleteSound);
}

bool QuestsSystem::IsActiveQuestPausingDayInRoom() const {
    // With no active quest the pointer is null, both casts give null and the answer is false.
    const Quest* quest = ActiveQuest();
    return dynamic_cast<const CraftOxygenBalloonQuest*>(quest) ||
           dynamic_cast<const CollectMetalSavageForOxygenBalloonQuest*>(quest);
}

void QuestsSystem::PerSecondProcess() {
    if (!_hasActiveQuest || !_activeQuest) return;
    // A local copy is needed because completing the quest moves _activeQuest on to the next one.
    // If PerSecProcess already completed this quest, the Complete call below does nothing.
    Quest* quest = _activeQuest;
    quest->PerSecProcess();
    if (quest->CanComplete()) quest->Complete();
}

void QuestsSystem::PerFrameProcess() {
    if (_hasActiveQuest && _activeQuest) _activeQuest->PerFrameProcess();
}

void QuestsSystem::LateUpdateProcess() {
    if (!_hasActiveQuest || !_questPointer || !_playerCharacterSystem) return;
    eng::Camera* camera = _playerCharacterSystem->PlayerCamera();
    eng::SceneObject* cameraTransform = _playerCharacterSystem->CameraTransform();
    // No body is active (loading, a cutscene): there is nothing to point from.
    if (!camera || !cameraTransform) return;
    _questPointer->LateUpdateProcess(*camera, *cameraTransform, _questPointerBorderSize);
}

void QuestsSystem::PostStartGame() {
    HideQuestPointer();
    // After a load some quest may still be listening from before. All are detached here, so that
    // only the quest activated next listens.
    for (Quest* quest : _quests) quest->ForceUnsubscribe();
    // LoadFromDictionary cleared _hasActiveQuest, which lets the same index be activated again.
    TryActivateQuest(_activeQuestIndex);
}

// Resets states and index but activates nothing. Handlers the active quest had added are removed
// later by ForceUnsubscribe in PostStartGame.
void QuestsSystem::ResetQuests() {
    for (Quest* quest : _quests) quest->Reset();
    _activeQuest = nullptr;
    _hasActiveQuest = false;
    _activeQuestIndex = 0;
    RefreshQuestPointer(nullptr, false);
    QuestStateChangedEvent.Raise();
}

dj::SaveMap QuestsSystem::SaveToDictionary() const {
    dj::SaveMap map;
    // The default 0 is the same as in LoadFromDictionary; the two have to stay equal.
    DE::SetInt(map, SaveKey, _activeQuestIndex, 0);
    return map;
}

void QuestsSystem::LoadFromDictionary(const dj::SaveMap* map) {
    // Stops the per-second and per-frame calls until PostStartGame activates a quest from the
    // loaded index.
    _hasActiveQuest = false;
    if (_activeQuest) {
        _activeQuest->Reset();
        HideQuestPointer();
    }
    _activeQuestIndex = DE::GetInt(map, SaveKey, 0);
    // The negative index is only reported here; TryActivateQuest raises it to 0 when the walk
    // starts.
    if (_activeQuestIndex < 0)
        eng::Log::Warning("QuestsSystem. Saved quest index " + std::to_string(_activeQuestIndex) +
                          " is negative; the chain starts from its first quest");
}

}  // namespace game
