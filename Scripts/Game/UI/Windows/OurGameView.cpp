/*
 * Fills one entry with a game's data and forwards its two buttons' clicks. Init supplies the
 * services and the collect callback, SetContent then sets the game and hides the task part, and
 * SetTaskContent brings that part back for games that have a task. The stored game name ties these
 * together: both click paths use it to say which game is meant.
 */
#include "Scripts/Game/UI/Windows/OurGameView.h"

#include "Packages/zenk.game.our-games/Runtime/GameData.h"
#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

using zenk::game::our_games::RewardTaskStatus;

void OurGameView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_image", _image);
    visitor.Field("_button", _button);
    visitor.Field("_gameNameText", _gameNameText);
    visitor.Field("_taskRoot", _taskRoot);
    visitor.Field("_taskNotStartedRoot", _taskNotStartedRoot);
    visitor.Field("_readyToCollectRoot", _readyToCollectRoot);
    visitor.Field("_collectedRoot", _collectedRoot);
    visitor.Field("_rewardValue", _rewardValue);
    visitor.Field("_taskDescription", _taskDescription);
    visitor.Field("_collectButton", _collectButton);
}

void OurGameView::Init(Game& game, std::function<void(const std::string&)> collectClick) {
    Init(game.GetOurGamesManager(), game.GetAudioSystem(), std::move(collectClick));
}

// May be called again: the services and callback are replaced each time, but the click handlers
// are added only once, since a second set would open the link or collect twice per click. The
// handlers capture this and read the members at click time, so they use whatever the latest Init
// and SetContent stored.
void OurGameView::Init(zenk::game::our_games::OurGamesManager* manager, AudioSystem* audioSystem,
                       std::function<void(const std::string&)> collectClick) {
    _ourGamesManager = manager;
    _audioSystem = audioSystem;
    _collectClick = std::move(collectClick);
    if (_isWired) return;
    _isWired = true;
    if (_button)
        _button->ClickEvent.Add([this] {
            if (_ourGamesManager) _ourGamesManager->OpenLink(_gameName);
            if (_audioSystem) _audioSystem->PlayClickSound();
        });
    if (_collectButton)
        _collectButton->ClickEvent.Add([this] {
            CollectButtonClicked();
            if (_audioSystem) _audioSystem->PlayClickSound();
        });
}

// Call this before SetTaskContent: it switches the task part off, so a view reused for a game
// without a task does not keep the previous game's one.
void OurGameView::SetContent(const zenk::game::our_games::GameData& game) {
    _gameName = game.GameName;
    if (_image) _image->SetSprite(game.ImageSprite);
    if (_gameNameText) _gameNameText->SetText(game.GameName);
    SafeSetActive(_taskRoot, false);
}

// Each root is compared with the same status, so at most one of the three is active. A status
// outside those three leaves them all hidden under a visible task part.
void OurGameView::SetTaskContent(RewardTaskStatus status, int reward, const std::string& text) {
    SafeSetActive(_taskRoot, true);
    SafeSetActive(_taskNotStartedRoot, status == RewardTaskStatus::TaskNotStarted);
    SafeSetActive(_readyToCollectRoot, status == RewardTaskStatus::ReadyToCollect);
    SafeSetActive(_collectedRoot, status == RewardTaskStatus::Collected);
    if (_rewardValue) _rewardValue->SetText(std::to_string(reward));
    if (_taskDescription) _taskDescription->SetText(text);
}

// The callback runs first, then the entry turns to its collected look directly, without waiting
// for the window to refresh it.
void OurGameView::CollectButtonClicked() {
    if (_collectClick) _collectClick(_gameName);
    SafeSetActive(_taskNotStartedRoot, false);
    SafeSetActive(_readyToCollectRoot, false);
    SafeSetActive(_collectedRoot, true);
}

}  // namespace game
