#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class ItemDefinition;
class LegacyAnimation;
class Localization;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class DeadLostItemsSystem;
class Game;
class GameInput;
class WindowsSystem;

// "dddd. MMMM d yyyy. HH:mm:ss" with the day and month names of the current language.
std::string FormatDeathDate(eng::Localization& localization, const std::tm& local);
// A death time in Unix seconds, in the device's local time.
std::string DeathDateText(eng::Localization& localization, std::int64_t unixSeconds);

// One death of the lost-items window: its number, its date and the mark of the selected one.
class DeadLostItemsSlotView : public eng::Component {
    ENG_COMPONENT("DeadLostItemsSlotView")
    eng::Button* _button = nullptr;
    eng::SceneObject* _selectedObject = nullptr;
    eng::TextLabel* _numberText = nullptr;
    eng::TextLabel* _dateText = nullptr;
    DeadLostItemsSystem* _deadLostItemsSystem = nullptr;
    std::function<void(std::int64_t)> _onClickAction;
    std::int64_t _deathTime = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(DeadLostItemsSystem* system, std::function<void(std::int64_t)> onClickAction);
    void Refresh(int number, std::int64_t deathTime);
    void SetSelectedState(bool isSelected);
    void OnClicked();

    std::int64_t DeathTime() const { return _deathTime; }
    bool IsSelected() const;
    eng::Button* Button() const { return _button; }
};

// An item's icon and its name with its level; the stack's amount is not part of it.
class SimpleItemView : public eng::Component {
    ENG_COMPONENT("SimpleItemView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _nameText = nullptr;
    const eng::ItemDefinition* _item = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Refresh(const eng::ItemDefinition* item);
    const eng::ItemDefinition* Item() const { return _item; }
};

// The heads-up display's button to the lost-items window, shown while any death's items wait; its mark and
// its attention animation run until its first press in this run of the game.
class ShowDeadLostItemsButtonWidget : public eng::Component {
    ENG_COMPONENT("ShowDeadLostItemsButtonWidget")
    eng::Button* _button = nullptr;
    eng::SceneObject* _exclamationPoint = nullptr;
    int _animationInterval = 15;
    eng::LegacyAnimation* _animation = nullptr;

    DeadLostItemsSystem* _deadLostItemsSystem = nullptr;
    GameInput* _input = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;
    int _deathSlotCount = 0;
    int _animationTimer = 0;
    bool _isExclamationPointShowing = true;
    eng::EventHandle _lostItemsHandle = 0;
    eng::EventHandle _shortcutHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Subscribe();
    void Unsubscribe();
    void Refresh();
    void PerSecondProcess();
    void OnButtonClicked();
    void OnShortcut();

    int DeathSlotCount() const { return _deathSlotCount; }
    bool IsExclamationPointShowing() const { return _isExclamationPointShowing; }
    int AnimationTimer() const { return _animationTimer; }
    eng::Button* Button() const { return _button; }
    eng::LegacyAnimation* Animation() const { return _animation; }
};

}  // namespace game
