/*
 * Moves a quest from not started through in progress to completed, calling the concrete quest's
 * hooks on the way.
 */
#include "Scripts/Game/Quests/Quest.h"

#include "Scripts/Game.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void Quest::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_isDisabled", _isDisabled);
    visitor.Field("_icon", _icon);
    visitor.Field("_localizationNameKey", _localizationNameKey);
}

void Quest::Init(Game& game) {
    _questsSystem = game.GetQuestsSystem();
    OnInit(game);
}

void Quest::Init(QuestsSystem& questsSystem) {
    _questsSystem = &questsSystem;
}

void Quest::Activate() {
    _state = QuestState::InProgress;
    OnActivate();
}

void Quest::Complete() {
    if (_state == QuestState::Completed) return;
    // Set before the hook and the event, so a nested Complete call stops at the check above.
    _state = QuestState::Completed;
    OnComplete();
    CompletedEvent.Raise(this);
}

// Cleans up without changing the state or raising CompletedEvent. Disabled quests are skipped, as
// QuestsSystem::Init does not initialise them.
void Quest::ForceUnsubscribe() {
    if (!_isDisabled) OnComplete();
}

void Quest::FireChangedQuestPointerTargetEvent(bool showHighlight) {
    ChangedQuestPointerTargetEvent.Raise(GetQuestPointerTarget(), showHighlight);
}

}  // namespace game
