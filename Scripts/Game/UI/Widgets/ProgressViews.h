/*
 * Declares the UI components that show a player's progress: level and experience, keys, the quest,
 * depth, level-ups and recipe research. Widget pointers start null and are exposed by name through
 * VisitFields; the game objects a view reads come in through its Init. Views that listen to events
 * keep each EventHandle as a member, with 0 for no subscription, and offer Subscribe and
 * Unsubscribe as a pair. Time comes from outside, through PerFrameProcess and PerSecondProcess.
 */
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
// Forward declarations are enough because the header only holds pointers and references to these
// types; a source file that calls into one needs its full header.
class Button;
class Image;
class LegacyAnimation;
class Localization;
class SceneObject;
class Slider;
class TextLabel;
}  // namespace eng

namespace game {

class CraftRecipe;
class Game;
class Player;
class PlayerLevelingSystem;
class QuestsSystem;
class WindowsSystem;

// The level, "{0} / {1}" experience and two bars: one jumps to the new value, the other follows it slowly
// after a delay. A gain that crosses a level first fills the old level to its end with the old level shown.
class ExperienceView : public eng::Component {
    ENG_COMPONENT("ExperienceView")
    eng::Slider* _currenExperienceSlider = nullptr;
    eng::Slider* _newCurrenExperienceSlider = nullptr;
    eng::TextLabel* _level = nullptr;
    eng::TextLabel* _experience = nullptr;
    float _animationSpeed = 2.0f;
    float _animationDelay = 1.0f;
    int _currenLevel = 0;
    // ShownExperience() reports this value and TargetExperience() the next one, so a caller can
    // tell how far the fill still has to go.
    float _currenExperience = 0.0f;
    float _newCurrenExperience = 0.0f;
    float _needExperience = 0.0f;
    bool _isAnimationInProgress = false;
    bool _isLevelUp = false;
    float _startingCurrenExperienceForAnimation = 0.0f;
    float _delayLeft = 0.0f;
    int _levelAtSetup = 0;
    Player* _player = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    eng::EventHandle _experienceHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    // Takes only the two objects the view keeps, so it can be set up without a whole Game.
    void Init(Player& player, PlayerLevelingSystem& levelingSystem);
    void Subscribe();
    void Unsubscribe();
    void ForceRefresh();
    void Setup(float current, float need);
    // The arguments are whole points while the fields are floats, which lets a fill from 10 to 20
    // rest at 12.5 between frames.
    void RefreshExperience(int newExperience, int nextLevelExperience);
    // The fill, one frame at a time; the screen drives it.
    void PerFrameProcess(float deltaTime);

    bool IsAnimationInProgress() const { return _isAnimationInProgress; }
    float ShownExperience() const { return _currenExperience; }
    float TargetExperience() const { return _newCurrenExperience; }
    int ShownLevel() const { return _currenLevel; }
};

class KeysView : public eng::Component {
    ENG_COMPONENT("KeysView")
    eng::TextLabel* _keysLabel = nullptr;
    Player* _player = nullptr;
    eng::EventHandle _keysHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Player& player);
    void Subscribe();
    void Unsubscribe();
    void Refresh();
};

class QuestView : public eng::Component {
    ENG_COMPONENT("QuestView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _description = nullptr;
    QuestsSystem* _questsSystem = nullptr;
    eng::Localization* _localization = nullptr;
    eng::EventHandle _questHandle = 0;
    // A second handle, apart from the quest one, so that each subscription can be removed from its
    // own event.
    eng::EventHandle _languageHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(QuestsSystem& questsSystem);
    void Subscribe();
    void Unsubscribe();
    void Refresh();
};

// The depth as a whole number, written only when it changes.
class HeightIndicator : public eng::Component {
    ENG_COMPONENT("HeightIndicator")
    eng::TextLabel* _heightLabel = nullptr;
    // No height of zero or more equals -1, so a first reading of 0 still counts as a change and
    // reaches the label.
    int _lastValue = -1;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void RefreshHeight(int height);
};

class LevelUpAnnouncer : public eng::Component {
    ENG_COMPONENT("LevelUpAnnouncer")
    eng::Button* _button = nullptr;
    eng::LegacyAnimation* _animation = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    bool _isShowing = false;
    eng::EventHandle _levelUpHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void Subscribe();
    void Unsubscribe();
    void PerSecondProcess();
    bool IsShowing() const { return _isShowing; }

private:
    void Show();
};

// "{0} / {1}" research stages of a recipe, for a moment after each scan of a research point.
class ResearchRecipeProgressWidget : public eng::Component {
    ENG_COMPONENT("ResearchRecipeProgressWidget")
    eng::Image* _itemIcon = nullptr;
    eng::TextLabel* _itemNameLabel = nullptr;
    eng::TextLabel* _progressValueLabel = nullptr;
    eng::SceneObject* _inProgressRoot = nullptr;
    eng::SceneObject* _finishedRoot = nullptr;
    eng::LegacyAnimation* _animation = nullptr;
    float _shownFor = 0.0f;

public:
    static constexpr float FallbackShowSeconds = 3.0f;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init();
    // The reached count comes apart from the recipe, which is constant data and knows only the
    // total. With 2 stages reached out of 5 the label reads "2 / 5".
    void Show(const CraftRecipe& recipe, int currentStages);
    void PerFrameProcess(float deltaTime);
};

}  // namespace game
