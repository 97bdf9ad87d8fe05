/*
 * Lets the player choose an icon for one beacon and apply it, or undeploy that beacon. OnInit
 * prepares a view for each icon the beacon system offers, and Show with a beacon stores the beacon
 * and its current icon before the base Show leads to OnShow, which draws them. A click on an icon
 * changes only _activeIconIndex and the display; the beacon is touched when the change button is
 * pressed. OnClose drops the beacon, and without one both button handlers return at once.
 */
#include "Scripts/Game/UI/Windows/BeaconWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Beacons/Beacon.h"
#include "Scripts/Game/Beacons/BeaconSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

void BeaconIconView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_selectedObject", _selectedObject);
    visitor.Field("_button", _button);
}

void BeaconIconView::Init(int index, const std::string& icon, std::function<void(int)> onClick) {
    _index = index;
    if (_icon) _icon->SetSprite(icon);
    _onClickAction = std::move(onClick);
    // Init may run again on the same view, but a second listener would make one click run the
    // action twice. OnClick reads _onClickAction at the time of the click, so the latest action is
    // used even though the binding is old.
    if (_button && !_isBound) {
        _button->ClickEvent.Add(this, &BeaconIconView::OnClick);
        _isBound = true;
    }
}

void BeaconIconView::SetSelected(bool isSelected) {
    SafeSetActive(_selectedObject, isSelected);
}

bool BeaconIconView::IsSelected() const {
    return _selectedObject && _selectedObject->ActiveSelf();
}

void BeaconIconView::OnClick() {
    if (_onClickAction) _onClickAction(_index);
}

void BeaconWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_changeIconButton", _changeIconButton);
    visitor.Field("_undeployBeaconButton", _undeployBeaconButton);
    visitor.Field("_activeIcon", _activeIcon);
    visitor.Field("_iconViews", _iconViews);
    visitor.Field("_iconViewSpacing", _iconViewSpacing);
    visitor.Field("_iconViewsPerRow", _iconViewsPerRow);
}

void BeaconWindow::OnInit(Game& game) {
    _beaconSystem = game.GetBeaconSystem();
    InitIconViews();
    if (_changeIconButton) _changeIconButton->onDown.Add(this, &BeaconWindow::ChangeIconButtonClicked);
    if (_undeployBeaconButton)
        _undeployBeaconButton->onDown.Add(this, &BeaconWindow::UndeployBeaconButtonClicked);
}

// Extends the views found in the scene to one for each icon by copying the first, then numbers
// them by position. With one view and eight icons, seven copies are made, with indices 1 to 7.
// Surplus views are switched off but stay in the list.
void BeaconWindow::InitIconViews() {
    const int iconCount = _beaconSystem ? static_cast<int>(_beaconSystem->Icons().size()) : 0;
    // The loops here and in RefreshIcons use the entries without a null test. Removing the gaps
    // also closes up the positions, which become the icon indices.
    std::erase(_iconViews, nullptr);
    if (_iconViews.empty()) {
        if (iconCount > 0) eng::Log::Error("BeaconWindow. No icon view to copy");
        return;
    }
    // Refers to the view itself, not to the vector's slot, so it stays valid when push_back moves
    // the vector's storage.
    BeaconIconView& first = *_iconViews.front();
    while (static_cast<int>(_iconViews.size()) < iconCount) {
        BeaconIconView* copy = MakeViewFromTemplate(first, first.Object().Parent());
        // The list would not grow and the loop would not end. The window carries on with the views
        // it has, and the remaining icons cannot be chosen.
        if (!copy) break;
        const int index = static_cast<int>(_iconViews.size());
        copy->Object().SetName(fmt::format("{}{}", first.Object().Name(), index));
        eng::RectTransform* from = first.Object().GetComponent<eng::RectTransform>();
        eng::RectTransform* to = copy->Object().GetComponent<eng::RectTransform>();
        if (from && to) {
            // At least one per row, since zero would divide by zero below. With three per row and
            // a spacing of (120, -120), index 5 lies in column 2 of row 1, offset (240, -120) from
            // the first view.
            const int perRow = std::max(_iconViewsPerRow, 1);
            to->SetAnchoredPosition(from->AnchoredPosition() +
                                    eng::Vector2(static_cast<float>(index % perRow) * _iconViewSpacing.x,
                                                 static_cast<float>(index / perRow) * _iconViewSpacing.y));
        }
        _iconViews.push_back(copy);
    }
    for (int i = 0; i < static_cast<int>(_iconViews.size()); ++i) {
        BeaconIconView& view = *_iconViews[static_cast<std::size_t>(i)];
        if (i < iconCount) {
            view.Init(i, _beaconSystem->Icons()[static_cast<std::size_t>(i)],
                      [this](int index) { OnIconViewClick(index); });
            view.Object().SetActive(true);
        } else {
            view.Object().SetActive(false);
        }
    }
}

// Calling it while the window is open switches to the new beacon and discards an icon chosen but
// not applied, because the base Show runs OnShow each time. The beacon is kept by pointer and must
// stay alive until the window closes or lets go of it.
void BeaconWindow::Show(Beacon& beacon, bool showUndeployButton) {
    _beacon = &beacon;
    _activeIconIndex = beacon.IconIndex();
    if (_undeployBeaconButton) SafeSetActive(&_undeployBeaconButton->Object(), showUndeployButton);
    Show();
}

void BeaconWindow::OnShow() {
    RefreshIcons();
    RefreshSelectedIcon();
    RefreshChangeIconButton();
}

void BeaconWindow::OnClose() {
    // The beacon may be picked up or replaced by a load once the window is gone.
    _beacon = nullptr;
}

void BeaconWindow::RefreshIcons() {
    // Sets each view, not just the two that change, so the previous choice need not be remembered.
    for (BeaconIconView* view : _iconViews) view->SetSelected(view->Index() == _activeIconIndex);
}

void BeaconWindow::RefreshSelectedIcon() {
    if (_activeIcon && _beaconSystem) _activeIcon->SetSprite(_beaconSystem->GetIcon(_activeIconIndex));
}

// There is something to apply only while the choice differs from the beacon's own icon. If the
// beacon has icon 2, choosing 4 enables the button and going back to 2 disables it.
void BeaconWindow::RefreshChangeIconButton() {
    if (_changeIconButton)
        _changeIconButton->SetInteractable(_beacon && _activeIconIndex != _beacon->IconIndex());
}

void BeaconWindow::OnIconViewClick(int index) {
    _activeIconIndex = index;
    RefreshIcons();
    RefreshSelectedIcon();
    RefreshChangeIconButton();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void BeaconWindow::ChangeIconButtonClicked() {
    if (!_beacon || !_beaconSystem) return;
    _beaconSystem->ChangeBeaconIcon(*_beacon, _activeIconIndex);
    RefreshIcons();
    RefreshSelectedIcon();
    RefreshChangeIconButton();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void BeaconWindow::UndeployBeaconButtonClicked() {
    if (!_beacon || !_beaconSystem) return;
    // When the beacon cannot be undeployed, the window stays open and keeps it.
    if (!_beaconSystem->TryUndeployBeacon(*_beacon)) return;
    // Dropped before the closing steps run, so none of them can reach a beacon that has just been
    // picked up. CloseButtonClicked plays the click sound, so this handler plays none.
    _beacon = nullptr;
    CloseButtonClicked();
}

}  // namespace game
