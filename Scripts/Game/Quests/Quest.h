#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class Game;
class QuestsSystem;

enum class QuestState : int { NoStarted = 0, InProgress = 1, Completed = 2 };

// One link of the tutorial chain. Only the active quest listens to the game; OnComplete undoes whatever
// OnActivate set up and must be safe on a quest that never activated.
class Quest : public eng::Component {
    bool _isDisabled = false;
    QuestState _state = QuestState::NoStarted;
    std::string _icon;
    std::string _localizationNameKey;

protected:
    QuestsSystem* _questsSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    bool IsDisabled() const { return _isDisabled; }
    void SetDisabled(bool isDisabled) { _isDisabled = isDisabled; }
    QuestState State() const { return _state; }
    const std::string& Icon() const { return _icon; }
    const std::string& LocalizationNameKey() const { return _localizationNameKey; }
    void SetLook(std::string icon, std::string localizationNameKey) {
        _icon = std::move(icon);
        _localizationNameKey = std::move(localizationNameKey);
    }

    void Init(Game& game);
    // Without a game, for tests.
    void Init(QuestsSystem& questsSystem);
    void Activate();
    // A second call does nothing.
    void Complete();
    void Reset() { _state = QuestState::NoStarted; }
    void ForceUnsubscribe();
    void FireChangedQuestPointerTargetEvent(bool showHighlight);

    virtual void OnInit(Game& game) = 0;
    virtual void OnActivate() = 0;
    virtual void OnComplete() = 0;
    virtual void PerSecProcess() = 0;
    virtual bool CanComplete() const = 0;
    virtual eng::SceneObject* GetQuestPointerTarget() const = 0;
    virtual void PerFrameProcess() {}
    virtual void ChangedQuestPointerTarget() { FireChangedQuestPointerTargetEvent(false); }

    eng::Event<Quest*> CompletedEvent;
    eng::Event<eng::SceneObject*, bool> ChangedQuestPointerTargetEvent;
};

}  // namespace game
