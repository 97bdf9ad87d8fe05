/*
 * Runs the character screen: three tabs picked by toggles, the level and experience display, and
 * the rules for when the window may close. Show records the mode first, then OnShow prepares the
 * widgets and opens the tab whose toggle is on. Available attribute points, read from the leveling
 * system, decide whether the close button closes the window or brings up a message. OnClose ends
 * character creation if it was running, while ForceClose drops the creation flag beforehand so
 * that creation is not finished that way.
 */
#include "Scripts/Game/UI/Windows/CharacterWindow.h"

#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/UI/Character/CharacterViews.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace game {

namespace {

// Lets callers pass on a field that may be unset without dereferencing it; a null component gives
// a null object.
eng::SceneObject* ObjectOf(eng::Component* component) {
    return component ? &component->Object() : nullptr;
}

}  // namespace

void CharacterWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_attributesToggle", _attributesToggle);
    visitor.Field("_skillsToggle", _skillsToggle);
    visitor.Field("_abilitiesToggle", _abilitiesToggle);
    visitor.Field("_attributesWidget", _attributesWidget);
    visitor.Field("_skillsWidget", _skillsWidget);
    visitor.Field("_abilitiesWidgets", _abilitiesWidgets);
    visitor.Field("_levelNumber", _levelNumber);
    visitor.Field("_experienceNumber", _experienceNumber);
    visitor.Field("_experienceSlider", _experienceSlider);
    visitor.Field("_skillPointsNotification", _skillPointsNotification);
    visitor.Field("_showResettingLevelsPopupButton", _showResettingLevelsPopupButton);
    visitor.Field("_resettingLevelsPopup", _resettingLevelsPopup);
    visitor.Field("_characterCreationInfoPopup", _characterCreationInfoPopup);
    visitor.Field("_characterCreationAttributesToggleHighlight", _characterCreationAttributesToggleHighlight);
}

void CharacterWindow::OnInit(Game& game) {
    _player = game.GetPlayer();
    _playerLevelingSystem = game.GetPlayerLevelingSystem();
    // Returning here leaves the tabs and the reset button without handlers. The other methods that
    // need the leveling system test it again for themselves.
    if (!_playerLevelingSystem) {
        eng::Log::Error("CharacterWindow. No leveling system: the window shows nothing");
        return;
    }
    if (_attributesWidget) _attributesWidget->Init(&game, *_playerLevelingSystem);
    if (_skillsWidget) _skillsWidget->Init(&game, *_playerLevelingSystem);
    if (_resettingLevelsPopup)
        _resettingLevelsPopup->Init(*_playerLevelingSystem, [this] { CloseForResettingLevels(); });
    if (_showResettingLevelsPopupButton)
        _showResettingLevelsPopupButton->ClickEvent.Add([this] { ShowResettingLevelsPopup(); });
    // Wires one toggle to one tab. The action is moved into the handler, which stays with the
    // toggle's event after OnInit returns.
    auto onTab = [this](eng::Toggle* toggle, std::function<void()> action) {
        if (!toggle) return;
        toggle->ValueChangedEvent.Add([this, action = std::move(action)](bool isOn) {
            // A toggle that turns off is ignored, so a tab change is handled once, by the toggle
            // that turns on.
            if (!isOn) return;
            action();
            if (_audioSystem) _audioSystem->PlayClickSound();
        });
    };
    // A tab picked by hand passes false, so its widget is prepared again on each switch.
    onTab(_attributesToggle, [this] { SwitchToAttributes(false); });
    onTab(_skillsToggle, [this] { SwitchToSkills(false); });
    onTab(_abilitiesToggle, [this] { SwitchToAbilities(); });
}

void CharacterWindow::Show(bool isCharacterCreation, bool isNewGame) {
    // The mode fields are set before BaseWindow::Show because OnShow reads them.
    _isCharacterCreation = isCharacterCreation;
    _isNewGame = isNewGame;
    // Worked out once per showing and handed unchanged to later tab switches. A window opened with
    // 1 attribute point still passes true after that point is spent.
    _isAttributeUpgradingAvailable =
        isCharacterCreation || (_playerLevelingSystem && _playerLevelingSystem->AvailableAttributePoints() > 0);
    // A popup left open from an earlier showing must not reappear with the window.
    if (_resettingLevelsPopup) _resettingLevelsPopup->Hide();
    // Resetting is offered neither during creation nor while a reset is already under way.
    SafeSetActive(ObjectOf(_showResettingLevelsPopupButton),
                  !isCharacterCreation && !(_playerLevelingSystem && _playerLevelingSystem->IsResettingLevels()));
    SafeSetActive(_characterCreationInfoPopup, isCharacterCreation);
    // Starts off; during creation OnUpdate decides it from then on.
    SafeSetActive(_characterCreationAttributesToggleHighlight, false);
    BaseWindow::Show();
}

void CharacterWindow::OnShow() {
    if (!_playerLevelingSystem) return;
    // Both widgets are prepared here whichever tab opens, with true marking the opening. The
    // switches below therefore pass true as well, to skip a second Prepare.
    if (_skillsWidget) _skillsWidget->Prepare(true);
    if (_attributesWidget) _attributesWidget->Prepare(_isCharacterCreation, _isAttributeUpgradingAvailable, true);
    if (_attributesToggle && _attributesToggle->IsOn()) {
        SwitchToAttributes(true);
    } else if (_skillsToggle && _skillsToggle->IsOn()) {
        SwitchToSkills(true);
    } else if (_abilitiesToggle && _abilitiesToggle->IsOn()) {
        SwitchToAbilities();
    } else {
        // With no toggle on, the attributes tab is the fallback, so some tab is always selected.
        // The toggle itself is not changed.
        SwitchToAttributes(true);
    }
    RefreshCanBeClosed();
    RefreshLevelInfo();
    RefreshSkillPointsNotification();
    if (_isCharacterCreation) eng::Log::Info("CharacterCreation_Show");
    if (_isCharacterCreation && _game && _game->GetAnalyticsSystem())
        _game->GetAnalyticsSystem()->LogGameScreenEvent("CharacterCreation_Show");
}

void CharacterWindow::SwitchToAttributes(bool openingWindow) {
    SafeSetActive(ObjectOf(_attributesWidget), true);
    SafeSetActive(ObjectOf(_skillsWidget), false);
    SafeSetActive(ObjectOf(_abilitiesWidgets), false);
    // On opening, OnShow has already prepared the widget, so only a later switch does it here.
    if (!openingWindow && _attributesWidget)
        _attributesWidget->Prepare(_isCharacterCreation, _isAttributeUpgradingAvailable, false);
}

void CharacterWindow::SwitchToSkills(bool openingWindow) {
    SafeSetActive(ObjectOf(_attributesWidget), false);
    SafeSetActive(ObjectOf(_skillsWidget), true);
    SafeSetActive(ObjectOf(_abilitiesWidgets), false);
    if (!openingWindow && _skillsWidget) _skillsWidget->Prepare(false);
}

// Takes no opening flag because this tab has nothing to prepare; switching only changes which
// object is active.
void CharacterWindow::SwitchToAbilities() {
    SafeSetActive(ObjectOf(_attributesWidget), false);
    SafeSetActive(ObjectOf(_skillsWidget), false);
    SafeSetActive(ObjectOf(_abilitiesWidgets), true);
}

void CharacterWindow::ShowResettingLevelsPopup() {
    if (_resettingLevelsPopup) _resettingLevelsPopup->Show();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void CharacterWindow::RefreshCanBeClosed() {
    // Goes by attribute points alone, not by the mode. It runs on opening and again each time the
    // number of points changes, so spending the last one frees the window.
    SetCanBeClosed(_playerLevelingSystem && _playerLevelingSystem->AvailableAttributePoints() == 0);
}

void CharacterWindow::SetCanBeClosed(bool canBeClosed) {
    // The base call comes first so that the line below has the last word on the button's state.
    BaseWindow::SetCanBeClosed(canBeClosed);
    // The close button always answers, with a word on what is left to spend when it may not close.
    if (_closeButton) _closeButton->SetInteractable(true);
}

// With 2 attribute points left the click shows the message and the window stays; with 0 it closes
// as usual.
void CharacterWindow::CloseButtonClicked() {
    if (!_playerLevelingSystem || _playerLevelingSystem->AvailableAttributePoints() <= 0) {
        BaseWindow::CloseButtonClicked();
        return;
    }
    WindowsSystem* windows = _game && _game->GetUI() ? _game->GetUI()->GetWindowsSystem() : nullptr;
    // The message window is reached through the UI system, and if any link in that chain is
    // missing the click does nothing.
    if (MessageWindow* message = windows ? windows->GetMessageWindow() : nullptr)
        message->Show(GetWorld().Service<eng::Localization>().Translate("Messages/Character Creation. Use all att points"));
}

void CharacterWindow::CloseForResettingLevels() {
    // Calls the base version to lift the restriction without going through this class's override.
    // Close() is then used rather than CloseButtonClicked, which would refuse while attribute
    // points are left.
    BaseWindow::SetCanBeClosed(true);
    Close();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void CharacterWindow::ForceClose() {
    // Cleared before the base call, so an OnClose that follows neither logs the end of creation
    // nor finishes it.
    _isCharacterCreation = false;
    BaseWindow::ForceClose();
}

void CharacterWindow::OnUpdate() {
    if (!_isCharacterCreation || !_playerLevelingSystem) return;
    // Points the player back to the attributes tab: with 3 points left and the skills tab open the
    // highlight is on, and it goes off once the attributes toggle is on or the points are spent.
    SafeSetActive(_characterCreationAttributesToggleHighlight,
                  _playerLevelingSystem->AvailableAttributePoints() > 0 &&
                      !(_attributesToggle && _attributesToggle->IsOn()));
}

void CharacterWindow::OnSubscribe() {
    if (!_playerLevelingSystem) return;
    // Both handlers capture this, so OnUnsubscribe has to remove them through the stored handles.
    _attributePointsHandle =
        _playerLevelingSystem->AvailableAttributePointsChangedEvent.Add([this] { RefreshCanBeClosed(); });
    _skillPointsHandle =
        _playerLevelingSystem->AvailableSkillPointsChangedEvent.Add([this] { RefreshSkillPointsNotification(); });
}

void CharacterWindow::OnUnsubscribe() {
    if (!_playerLevelingSystem) return;
    _playerLevelingSystem->AvailableAttributePointsChangedEvent.Remove(&_attributePointsHandle);
    _playerLevelingSystem->AvailableSkillPointsChangedEvent.Remove(&_skillPointsHandle);
}

void CharacterWindow::RefreshLevelInfo() {
    if (!_player) return;
    if (_levelNumber) _levelNumber->SetText(std::to_string(_player->Level()));
    if (_experienceNumber)
        _experienceNumber->SetText(fmt::format("{} / {}", _player->Experience(), _player->NextLevelExperience()));
    if (_experienceSlider) {
        // The range is set before the value, so that the value is applied against the new level's
        // maximum. At 150 of 400 experience the slider runs from 0 to 400 and stands at 150.
        _experienceSlider->SetRange(0.0f, static_cast<float>(_player->NextLevelExperience()));
        // A refresh is not player input, so the slider's listeners are not told.
        _experienceSlider->SetValueWithoutNotify(static_cast<float>(_player->Experience()));
    }
}

void CharacterWindow::RefreshSkillPointsNotification() {
    // Skill points are not advertised during creation, even if some are available.
    SafeSetActive(_skillPointsNotification, !_isCharacterCreation && _playerLevelingSystem &&
                                                _playerLevelingSystem->AvailableSkillPoints() > 0);
}

void CharacterWindow::OnClose() {
    if (!_playerLevelingSystem) return;
    // Done on every close, not only after creation, since points may have been spent in either
    // mode.
    _playerLevelingSystem->RefreshLevelUpButtonNotification();
    if (_isCharacterCreation) {
        // The flag is cleared before the creation is finished, so code reached from
        // FinishCharacterCreation already sees creation as over, and a second close does not
        // finish it twice.
        _isCharacterCreation = false;
        eng::Log::Info("CharacterCreation_Close");
        if (_game && _game->GetAnalyticsSystem())
            _game->GetAnalyticsSystem()->LogGameScreenEvent("CharacterCreation_Close");
        _playerLevelingSystem->FinishCharacterCreation(_isNewGame);
    }
}

}  // namespace game
