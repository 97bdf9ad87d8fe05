/*
 * Shows the boosters with their remaining time and sells more time for keys. OnInit connects the
 * views to the game's systems, OnShow gives each view its booster type, and OnUpdate redraws the
 * visible views every frame. The views keep no copy of the time: RefreshState asks the boosters
 * system anew on each call, so a purchase and the passing of time reach the display by the same
 * path.
 */
#include "Scripts/Game/UI/Windows/BoostersWindow.h"

#include <string>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Misc/Misc.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

// A value outside the listed cases gives an empty term, which SetContent turns into a blank
// description instead of a lookup.
std::string_view DescriptionTerm(BoosterType type) {
    switch (type) {
        case BoosterType::NeedsBooster: return "Texts/NeedsBooster";
        case BoosterType::SwimSpeedBooster: return "Texts/SwimSpeedBooster";
        case BoosterType::OxygenBooster: return "Texts/OxygenBooster";
        case BoosterType::ExperienceBooster: return "Texts/ExperienceBooster";
    }
    return {};
}

}  // namespace

void BoosterItemView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_description", _description);
    visitor.Field("_addingTime", _addingTime);
    visitor.Field("_timerTime", _timerTime);
    visitor.Field("_notActiveRoot", _notActiveRoot);
    visitor.Field("_activeRoot", _activeRoot);
    visitor.Field("_okIconObject", _okIconObject);
    visitor.Field("_adButton", _adButton);
}

// Meant to run once for a view, since each call adds another click listener. Until it has run,
// RefreshState does nothing.
void BoosterItemView::Init(Game& game) {
    _isInitialized = true;
    _audioSystem = game.GetAudioSystem();
    _boostersSystem = game.GetBoostersSystem();
    _player = game.GetPlayer();
    _uiSystem = game.GetUI();
    if (_adButton) _adButton->ClickEvent.Add(this, &BoosterItemView::OnAdClick);
}

void BoosterItemView::SetContent(BoosterType boosterType) {
    _boosterType = boosterType;
    if (_description) {
        const std::string_view term = DescriptionTerm(boosterType);
        _description->SetText(term.empty() ? std::string() : GetWorld().Service<eng::Localization>().Translate(term));
    }
    RefreshState();
}

// RefreshState runs every frame, so the object is switched only when its state really changes.
void BoosterItemView::SetActiveIfDiffers(eng::SceneObject* object, bool isActive) {
    if (object && object->ActiveSelf() != isActive) object->SetActive(isActive);
}

// Running and being full are separate questions, so a running booster can still offer the buy
// button. The limit itself counts as not full: at 6000 left the button shows, at 6001 the OK icon
// takes its place.
void BoosterItemView::RefreshState() {
    if (!_isInitialized || !_boostersSystem) return;
    const int left = _boostersSystem->GetLeftTime(_boosterType);
    const bool isActive = _boostersSystem->IsBoosterActive(_boosterType);
    SetActiveIfDiffers(_notActiveRoot, !isActive);
    SetActiveIfDiffers(_activeRoot, isActive);
    SetActiveIfDiffers(_adButton ? &_adButton->Object() : nullptr, left <= MAX_TIME_LIMIT);
    SetActiveIfDiffers(_okIconObject, left > MAX_TIME_LIMIT);
    if (isActive && _timerTime) _timerTime->SetText(Misc::SecondsToStringShortFull(left));
    if (left <= MAX_TIME_LIMIT && _addingTime)
        _addingTime->SetText("+" + Misc::SecondsToStringShort(_boostersSystem->GetAddingTimeToBooster(_boosterType)));
}

void BoosterItemView::OnAdClick() {
    if (!_player || !_boostersSystem) return;
    // Testing for zero is enough because KeysPrice is 1: a single key pays for it. Without a key
    // the buy-keys window opens and nothing is spent or activated.
    if (_player->Keys() <= 0) {
        if (_uiSystem) _uiSystem->OpenBuyKeysWindow(KeysPrice, "Boosters Window");
    } else {
        _player->ConsumeKeys(KeysPrice, fmt::format("Booster {}", BoosterTypeName(_boosterType)));
        _boostersSystem->ActivateBooster(_boosterType);
        RefreshState();
    }
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void BoostersWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_itemViews", _itemViews);
}

void BoostersWindow::OnInit(Game& game) {
    for (BoosterItemView* view : _itemViews)
        if (view) view->Init(game);
}

// The position in the list is the booster type, so the views must be listed in the order of the
// enum. An empty entry is skipped but keeps its place, so the views after it keep their types.
void BoostersWindow::OnShow() {
    for (std::size_t i = 0; i < _itemViews.size(); ++i)
        if (_itemViews[i]) _itemViews[i]->SetContent(static_cast<BoosterType>(i));
}

// The base class runs this step also while the gameplay is paused, so the times shown are still
// refreshed then.
void BoostersWindow::OnUpdate() {
    for (BoosterItemView* view : _itemViews)
        if (view && view->Object().ActiveInHierarchy()) view->RefreshState();
}

}  // namespace game
