/*
 * Shows the player's progress: experience, keys, the active quest, height, and short popups for a
 * new level or a researched recipe. The widgets are independent of each other, but the
 * event-driven ones share a pattern: Init stores the source, Subscribe listens, and the handler
 * redraws from the source's present state. Experience is the exception, since its bar runs towards
 * a target over several frames and takes the player's real totals only at the end. The popups have
 * no end event and are hidden by the periodic calls of their owner.
 */
#include "Scripts/Game/UI/Widgets/ProgressViews.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Craft/CraftRecipe.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/Quests/Quest.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/CharacterWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

void SetText(eng::TextLabel* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The range goes first so that the value is set against the new maximum rather than the previous
// one.
void SetBar(eng::Slider* slider, float maxValue, float value) {
    if (!slider) return;
    slider->SetRange(0.0f, maxValue);
    slider->SetValueWithoutNotify(value);
}

}  // namespace

void ExperienceView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_currenExperienceSlider", _currenExperienceSlider);
    visitor.Field("_newCurrenExperienceSlider", _newCurrenExperienceSlider);
    visitor.Field("_level", _level);
    visitor.Field("_experience", _experience);
    visitor.Field("_animationSpeed", _animationSpeed);
    visitor.Field("_animationDelay", _animationDelay);
}

// Both are needed, the player for the totals and the levelling system for the event, so with
// either one missing nothing is stored.
void ExperienceView::Init(Game& game) {
    if (game.GetPlayer() && game.GetPlayerLevelingSystem())
        Init(*game.GetPlayer(), *game.GetPlayerLevelingSystem());
}

void ExperienceView::Init(Player& player, PlayerLevelingSystem& levelingSystem) {
    _player = &player;
    _playerLevelingSystem = &levelingSystem;
}

void ExperienceView::Subscribe() {
    // The handle check makes a repeated call harmless: one gain would otherwise be handled twice.
    if (_playerLevelingSystem && !_experienceHandle)
        _experienceHandle = _playerLevelingSystem->ExperienceAnimationEvent.Add(
            [this](int experience, int need) { RefreshExperience(experience, need); });
}

void ExperienceView::Unsubscribe() {
    if (_playerLevelingSystem) _playerLevelingSystem->ExperienceAnimationEvent.Remove(&_experienceHandle);
}

// Skips the animation and shows the player's totals as they are now. It also ends each run, and it
// should be called once before the first gain to give the bars a starting point.
void ExperienceView::ForceRefresh() {
    if (_player)
        Setup(static_cast<float>(_player->Experience()), static_cast<float>(_player->NextLevelExperience()));
}

void ExperienceView::Setup(float current, float need) {
    // Both bars get the same value, so no gain is pending between them.
    _currenExperience = _newCurrenExperience = current;
    _needExperience = need;
    SetBar(_currenExperienceSlider, need, current);
    SetBar(_newCurrenExperienceSlider, need, current);
    // Remembers the level these bars belong to; RefreshExperience compares with it to notice a
    // level gained since.
    _currenLevel = _levelAtSetup = _player ? _player->Level() : 0;
    SetText(_level, std::to_string(_currenLevel));
    SetText(_experience, fmt::format("{} / {}", static_cast<long long>(current), static_cast<long long>(need)));
}

// Sets only the target; PerFrameProcess does the moving. One slider jumps to the target at once
// while the other follows, so the gap between them shows the gain.
void ExperienceView::RefreshExperience(int newExperience, int nextLevelExperience) {
    if (!_player) return;
    const float target = static_cast<float>(newExperience);
    // The event carries the old level's need and the total before the level's need was taken off, so a gain
    // that crossed a level shows as the player's level having moved since the last set-up, or as a total at
    // or past that need.
    const bool crossed = _player->Level() != _levelAtSetup || target >= static_cast<float>(nextLevelExperience);
    if (crossed) {
        _isLevelUp = true;
        _currenLevel = _player->Level() - 1;
        // On a new level the bar first runs to the end of the old one. With 80 of 100 and a gain
        // of 30 the event brings 110, but the target is 100; the 10 left over appear when the run
        // ends and the player's own totals are drawn.
        _newCurrenExperience = _needExperience;
        if (_newCurrenExperienceSlider) _newCurrenExperienceSlider->SetValueWithoutNotify(_newCurrenExperience);
    } else {
        _currenLevel = _player->Level();
        _newCurrenExperience = target;
        _needExperience = static_cast<float>(nextLevelExperience);
        // The moving bar keeps its present value and only takes over the range: from 80 to 95 of
        // 100 it stays at 80 for now.
        SetBar(_currenExperienceSlider, _needExperience, _currenExperience);
        SetBar(_newCurrenExperienceSlider, _needExperience, _newCurrenExperience);
        if (!_isAnimationInProgress) _startingCurrenExperienceForAnimation = _currenExperience;
    }
    // A gain during a run moves the target but keeps the starting point and does not wait again,
    // so the bar goes on without a pause.
    if (!_isAnimationInProgress) {
        if (crossed) _startingCurrenExperienceForAnimation = _currenExperience;
        _isAnimationInProgress = true;
        _delayLeft = _animationDelay;
    }
}

void ExperienceView::PerFrameProcess(float deltaTime) {
    if (!_isAnimationInProgress || !_player) return;
    // The frame that uses up the delay still returns, so movement begins with the frame after it.
    if (_delayLeft > 0.0f) {
        _delayLeft -= deltaTime;
        return;
    }
    if (_currenExperience < _newCurrenExperience) {
        // Works as a duration in seconds, so a larger number is slower. Zero or less falls back to
        // one second, which also avoids dividing by zero.
        const float speed = _animationSpeed > 0.0f ? _animationSpeed : 1.0f;
        // Each step is a share of the whole distance, so the pace is even. From 20 to 60 with a
        // setting of 2 and frames of 0.5, each step adds 40 * 0.5 / 2 = 10 and the run takes four
        // frames.
        _currenExperience += (_newCurrenExperience - _startingCurrenExperienceForAnimation) * deltaTime / speed;
        // A long frame could overshoot; the cap makes the end exactly equal to the target, which
        // the check below relies on.
        _currenExperience = std::min(_currenExperience, _newCurrenExperience);
        if (_currenExperienceSlider) _currenExperienceSlider->SetValueWithoutNotify(_currenExperience);
        SetText(_level, std::to_string(_currenLevel));
        // While an old level is filling up its own need is shown, because the player already
        // reports the need of the next one.
        SetText(_experience, fmt::format("{} / {}", static_cast<int>(_currenExperience),
                                         static_cast<int>(_isLevelUp ? _needExperience
                                                                     : _player->NextLevelExperience())));
        // Anything below this line happens once, at the end of the run. A target that is already
        // reached skips the block above and comes here directly.
        if (_currenExperience < _newCurrenExperience) return;
    }
    if (_isLevelUp) {
        _isLevelUp = false;
        // The new level number appears only now, when the bar has reached the end of the old
        // level.
        _currenLevel = _player->Level();
        SetText(_level, std::to_string(_currenLevel));
    }
    // Replaces the animated numbers with the player's own, which after a new level means the
    // remainder against the new need. It also sets the level that the next gain is compared with.
    ForceRefresh();
    _isAnimationInProgress = false;
}

void KeysView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_keysLabel", _keysLabel);
}

// Keeps only the address, so the player has to outlive the subscription.
void KeysView::Init(Player& player) {
    _player = &player;
}

void KeysView::Subscribe() {
    if (_player && !_keysHandle) _keysHandle = _player->KeysChangedEvent.Add([this] { Refresh(); });
}

void KeysView::Unsubscribe() {
    if (_player) _player->KeysChangedEvent.Remove(&_keysHandle);
}

// The event carries no amount, so the count is read from the player each time. It also serves for
// the first picture.
void KeysView::Refresh() {
    if (_player) SetText(_keysLabel, std::to_string(_player->Keys()));
}

void QuestView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_description", _description);
}

void QuestView::Init(QuestsSystem& questsSystem) {
    _questsSystem = &questsSystem;
    // Taken from the world's services, so the view must already belong to a world when this runs.
    _localization = &GetWorld().Service<eng::Localization>();
}

void QuestView::Subscribe() {
    if (_questsSystem && !_questHandle) _questHandle = _questsSystem->QuestStateChangedEvent.Add([this] { Refresh(); });
    // The text is translated when drawn, so a change of language has to draw it again even though
    // the quest is the same.
    if (_localization && !_languageHandle)
        _languageHandle = _localization->LanguageChangedEvent.Add([this] { Refresh(); });
}

void QuestView::Unsubscribe() {
    if (_questsSystem) _questsSystem->QuestStateChangedEvent.Remove(&_questHandle);
    if (_localization) _localization->LanguageChangedEvent.Remove(&_languageHandle);
}

void QuestView::Refresh() {
    const Quest* quest = _questsSystem ? _questsSystem->ActiveQuest() : nullptr;
    // With no active quest the view switches its own object off. Its listeners are plain callbacks
    // and still run, so the next quest can switch it on again.
    SafeSetActive(&Object(), quest != nullptr);
    if (!quest) return;
    if (_icon) _icon->SetSprite(quest->Icon());
    // Without localization the raw key is shown instead of an empty line.
    SetText(_description, _localization ? _localization->Translate(quest->LocalizationNameKey())
                                         : quest->LocalizationNameKey());
}

void HeightIndicator::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_heightLabel", _heightLabel);
}

void HeightIndicator::RefreshHeight(int height) {
    // Text is built only for a new height, so this is cheap to call every frame.
    if (height == _lastValue) return;
    _lastValue = height;
    SetText(_heightLabel, std::to_string(height));
}

void LevelUpAnnouncer::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
    visitor.Field("_animation", _animation);
}

void LevelUpAnnouncer::Init(Game& game) {
    _playerLevelingSystem = game.GetPlayerLevelingSystem();
    _windowsSystem = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
    _isShowing = false;
    SafeSetActive(&Object(), false);
    if (_button)
        _button->ClickEvent.Add([this] {
            // The window is looked up at the click and not at Init; if it is missing, the click
            // does nothing.
            if (_windowsSystem && _windowsSystem->GetCharacterWindow())
                _windowsSystem->GetCharacterWindow()->Show(false, false);
        });
}

void LevelUpAnnouncer::Subscribe() {
    if (_playerLevelingSystem && !_levelUpHandle)
        _levelUpHandle = _playerLevelingSystem->LevelUpAnnouncerEvent.Add([this] { Show(); });
}

void LevelUpAnnouncer::Unsubscribe() {
    if (_playerLevelingSystem) _playerLevelingSystem->LevelUpAnnouncerEvent.Remove(&_levelUpHandle);
}

// A further level while the popup is up calls Play again and keeps the same popup.
void LevelUpAnnouncer::Show() {
    _isShowing = true;
    SafeSetActive(&Object(), true);
    if (_animation) _animation->Play();
}

void LevelUpAnnouncer::PerSecondProcess() {
    // Without an animation the popup counts as finished and goes at the next call.
    if (_isShowing && !(_animation && _animation->IsPlaying())) {
        _isShowing = false;
        SafeSetActive(&Object(), false);
    }
}

void ResearchRecipeProgressWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_itemIcon", _itemIcon);
    visitor.Field("_itemNameLabel", _itemNameLabel);
    visitor.Field("_progressValueLabel", _progressValueLabel);
    visitor.Field("_inProgressRoot", _inProgressRoot);
    visitor.Field("_finishedRoot", _finishedRoot);
    visitor.Field("_animation", _animation);
}

// Puts the popup into its hidden state with the clip stopped, so nothing runs before the first
// Show.
void ResearchRecipeProgressWidget::Init() {
    if (_animation) _animation->Stop();
    SafeSetActive(&Object(), false);
}

void ResearchRecipeProgressWidget::Show(const CraftRecipe& recipe, int currentStages) {
    if (const eng::ItemDefinition* item = recipe.OutputItem().ItemDefinition()) {
        if (_itemIcon) _itemIcon->SetSprite(std::string(ItemsHelper::GetItemIcon(*item)));
        SetText(_itemNameLabel, ItemsHelper::GetItemName(GetWorld().Service<eng::Localization>(), *item, false));
    }
    SetText(_progressValueLabel, fmt::format("{} / {}", currentStages, recipe.ResearchStages()));
    // At 2 of 3 stages the progress part shows, at 3 of 3 the finished part; a count beyond the
    // total is finished too. Exactly one of the two roots is on.
    const bool finished = currentStages >= recipe.ResearchStages();
    SafeSetActive(_inProgressRoot, !finished);
    SafeSetActive(_finishedRoot, finished);
    // Switched on after the content is filled in and before the clip is played.
    SafeSetActive(&Object(), true);
    // Restarted with each Show, so a popup that follows another gets its full time.
    _shownFor = 0.0f;
    if (_animation) _animation->Play();
}

void ResearchRecipeProgressWidget::PerFrameProcess(float deltaTime) {
    // A hidden popup does not count time; the object's own switch is the only record of whether it
    // is showing.
    if (!Object().ActiveSelf()) return;
    _shownFor += deltaTime;
    // Without its clip the popup still stays long enough to be read.
    const bool playing = _animation && !_animation->Clips().empty() ? _animation->IsPlaying()
                                                                     : _shownFor < FallbackShowSeconds;
    if (!playing) SafeSetActive(&Object(), false);
}

}  // namespace game
