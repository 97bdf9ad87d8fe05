/*
 * Draws the lost-items interface: a row for a death, a view for an item, and the display button
 * that opens the window. Rows and item views show what Refresh gives them, and a row reports a
 * click by its death time. For the button, Subscribe lets system and shortcut events drive Refresh
 * and OnShortcut, while PerSecondProcess replays the animation until the first press. Init has to
 * precede Subscribe, which skips a system it has no pointer to.
 */
#include "Scripts/Game/UI/DeadLostItems/DeadLostItemsViews.h"

#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/DeadLostItemsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

std::string FormatDeathDate(eng::Localization& localization, const std::tm& local) {
    // Out-of-range fields would name a term that does not exist; the numbers still print.
    const int weekday = local.tm_wday >= 0 && local.tm_wday <= 6 ? local.tm_wday : 0;
    const int month = local.tm_mon >= 0 && local.tm_mon <= 11 ? local.tm_mon : 0;
    // Day keys start at 0 like tm_wday, but month keys start at 1. With tm_wday 1, tm_mon 0,
    // tm_mday 8 and tm_year 124, the keys are Date/Day1 and Date/Month1, followed by 8 and 2024.
    return fmt::format("{}. {} {} {:04}. {:02}:{:02}:{:02}", localization.Translate(fmt::format("Date/Day{}", weekday)),
                       localization.Translate(fmt::format("Date/Month{}", month + 1)), local.tm_mday,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string DeathDateText(eng::Localization& localization, std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // localtime_r returns null when the year does not fit into tm; the raw seconds are then shown
    // in place of a date. It fills the caller's tm, so no static buffer is shared.
    if (!localtime_r(&time, &local)) return std::to_string(unixSeconds);
    return FormatDeathDate(localization, local);
}

// ---- one death ----

void DeadLostItemsSlotView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
    visitor.Field("_selectedObject", _selectedObject);
    visitor.Field("_numberText", _numberText);
    visitor.Field("_dateText", _dateText);
}

void DeadLostItemsSlotView::Init(DeadLostItemsSystem* system, std::function<void(std::int64_t)> onClickAction) {
    _deadLostItemsSystem = system;
    _onClickAction = std::move(onClickAction);
    if (_button) _button->ClickEvent.Add(this, &DeadLostItemsSlotView::OnClicked);
}

void DeadLostItemsSlotView::Refresh(int number, std::int64_t deathTime) {
    // The death time also identifies the row: OnClicked passes it to the callback, and it is 0
    // until the first Refresh.
    _deathTime = deathTime;
    if (_numberText) _numberText->SetText(std::to_string(number));
    if (_dateText) _dateText->SetText(DeathDateText(GetWorld().Service<eng::Localization>(), deathTime));
}

void DeadLostItemsSlotView::SetSelectedState(bool isSelected) {
    SafeSetActive(_selectedObject, isSelected);
}

bool DeadLostItemsSlotView::IsSelected() const {
    // The mark object is the only record of the selection, so a row without one reports false even
    // after SetSelectedState(true).
    return _selectedObject && _selectedObject->ActiveSelf();
}

void DeadLostItemsSlotView::OnClicked() {
    if (_onClickAction) _onClickAction(_deathTime);
}

// ---- one item ----

void SimpleItemView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_nameText", _nameText);
}

void SimpleItemView::Refresh(const eng::ItemDefinition* item) {
    // Null is stored as well and empties the view, so Item() agrees with what is drawn.
    _item = item;
    if (_icon) _icon->SetSprite(item ? std::string(ItemsHelper::GetItemIcon(*item)) : std::string());
    if (_nameText)
        _nameText->SetText(item ? ItemsHelper::GetItemName(GetWorld().Service<eng::Localization>(), *item, true)
                                : std::string());
}

// ---- the heads-up display's button ----

void ShowDeadLostItemsButtonWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
    visitor.Field("_exclamationPoint", _exclamationPoint);
    visitor.Field("_animationInterval", _animationInterval);
    visitor.Field("_animation", _animation);
}

void ShowDeadLostItemsButtonWidget::Init(Game& game) {
    _deadLostItemsSystem = game.GetDeadLostItemsSystem();
    _input = game.GetInput();
    // Without a UI this stays null, and a press then ends in the error branch of OnButtonClicked.
    _windowsSystem = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
    _audioSystem = game.GetAudioSystem();
    if (_button) _button->ClickEvent.Add(this, &ShowDeadLostItemsButtonWidget::OnButtonClicked);
}

void ShowDeadLostItemsButtonWidget::Subscribe() {
    // A non-zero handle marks an existing subscription, so a second Subscribe does not make one
    // change run Refresh twice.
    if (_deadLostItemsSystem && !_lostItemsHandle)
        _lostItemsHandle = _deadLostItemsSystem->LostItemsChangedEvent.Add([this] { Refresh(); });
    if (_input && !_shortcutHandle)
        _shortcutHandle = _input->DeadLostItemsWindowFiredEvent.Add(this, &ShowDeadLostItemsButtonWidget::OnShortcut);
}

void ShowDeadLostItemsButtonWidget::Unsubscribe() {
    // The handles belong to the systems Subscribe used, so Init must not switch to other systems
    // between the two calls.
    if (_deadLostItemsSystem) _deadLostItemsSystem->LostItemsChangedEvent.Remove(&_lostItemsHandle);
    if (_input) _input->DeadLostItemsWindowFiredEvent.Remove(&_shortcutHandle);
}

void ShowDeadLostItemsButtonWidget::Refresh() {
    // PerSecondProcess and OnShortcut test this cached count, which is as fresh as the last
    // Refresh. At zero the object hides itself, and it takes another Refresh to bring it back.
    _deathSlotCount = _deadLostItemsSystem ? _deadLostItemsSystem->GetActiveSlotsCount() : 0;
    SafeSetActive(&Object(), _deathSlotCount > 0);
    SafeSetActive(_exclamationPoint, _isExclamationPointShowing);
}

void ShowDeadLostItemsButtonWidget::PerSecondProcess() {
    if (_deathSlotCount <= 0 || !_isExclamationPointShowing) return;
    // The timer starts at 0, so the first call to get here drops it to -1 and plays at once. With
    // an interval of 15, the next 14 calls count from 14 down to 1 and the 15th plays again.
    if (--_animationTimer > 0) return;
    _animationTimer = _animationInterval;
    if (_animation) _animation->Play();
}

void ShowDeadLostItemsButtonWidget::OnButtonClicked() {
    SafeSetActive(_exclamationPoint, false);
    // Nothing in this class sets it back to true, so Refresh keeps the mark hidden and
    // PerSecondProcess stops playing the animation.
    _isExclamationPointShowing = false;
    if (_animation) {
        // Back to the clip's first frame, the button at rest, before it stops for good.
        if (_animation->IsPlaying()) _animation->Play();
        _animation->Stop();
        _animation->SetEnabled(false);
    }
    // Asked anew instead of using _deathSlotCount, which may date from an earlier Refresh.
    const int active = _deadLostItemsSystem ? _deadLostItemsSystem->GetActiveSlotsCount() : 0;
    DeadLostItemsWindow* window = _windowsSystem ? _windowsSystem->GetDeadLostItemsWindow() : nullptr;
    // A missing window takes this branch too, so a positive count in the message points to the
    // window and not to the deaths.
    if (active <= 0 || !window) {
        eng::Log::Error(fmt::format("ShowDeadLostItemsWindow. Wrong state: active death slots count: {}", active));
        return;
    }
    window->Show();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void ShowDeadLostItemsButtonWidget::OnShortcut() {
    // The hierarchy check also covers a hidden parent, which the cached count cannot reveal.
    if (_deathSlotCount <= 0 || !Object().ActiveInHierarchy()) return;
    // While a window is showing, the shortcut is dropped and not kept for later.
    if (_windowsSystem && _windowsSystem->IsWindowShowing()) return;
    OnButtonClicked();
}

}  // namespace game
