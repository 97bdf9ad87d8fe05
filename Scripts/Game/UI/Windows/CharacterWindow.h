/*
 * Declares the window's two modes, ordinary and character creation, which share the same tabs and
 * widgets and differ in flags set by the two-argument Show. Closing is spread over three
 * overrides: the button's click, the closable flag and the forced close, each adding its own rule
 * to the base window's.
 */
#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Event.h"

namespace eng {
class Button;
class SceneObject;
class Slider;
class TextLabel;
class Toggle;
}  // namespace eng

namespace game {

class AbilitiesWidgets;
class AttributesWidget;
class Player;
class PlayerLevelingSystem;
class ResettingLevelsConformationPopup;
class SkillsWidget;

// Where attribute and skill points are spent. In creation mode it cannot close while attribute points are
// left, and closing it finishes the creation.
class CharacterWindow : public BaseWindow {
    // The pointers down to the toggle highlight come from VisitFields, and the code tests each
    // before use, so a layout may leave some of them out.
    ENG_COMPONENT("CharacterWindow")
    eng::Toggle* _attributesToggle = nullptr;
    eng::Toggle* _skillsToggle = nullptr;
    eng::Toggle* _abilitiesToggle = nullptr;
    AttributesWidget* _attributesWidget = nullptr;
    SkillsWidget* _skillsWidget = nullptr;
    AbilitiesWidgets* _abilitiesWidgets = nullptr;
    eng::TextLabel* _levelNumber = nullptr;
    eng::TextLabel* _experienceNumber = nullptr;
    eng::Slider* _experienceSlider = nullptr;
    eng::SceneObject* _skillPointsNotification = nullptr;
    eng::Button* _showResettingLevelsPopupButton = nullptr;
    ResettingLevelsConformationPopup* _resettingLevelsPopup = nullptr;
    eng::SceneObject* _characterCreationInfoPopup = nullptr;
    eng::SceneObject* _characterCreationAttributesToggleHighlight = nullptr;

    Player* _player = nullptr;
    // Set in OnInit. While it is null, OnShow, OnClose and the subscriptions do nothing.
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    // True from a creation Show until OnClose or ForceClose clears it.
    bool _isCharacterCreation = false;
    bool _isAttributeUpgradingAvailable = false;
    // Only carried along, to be handed to FinishCharacterCreation on closing.
    bool _isNewGame = false;
    eng::EventHandle _attributePointsHandle = 0;
    eng::EventHandle _skillPointsHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    // Opens the window in the given mode; isNewGame matters only when creation finishes.
    void Show(bool isCharacterCreation, bool isNewGame);
    // Pass true only from OnShow, where the widget has just been prepared; false prepares it
    // again.
    void SwitchToAttributes(bool openingWindow);
    void SwitchToSkills(bool openingWindow);
    void SwitchToAbilities();
    void ShowResettingLevelsPopup();

    void CloseButtonClicked() override;
    // Overridden to keep the close button clickable even when the window may not close.
    void SetCanBeClosed(bool canBeClosed) override;
    void ForceClose() override;

    bool IsCharacterCreation() const { return _isCharacterCreation; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnUpdate() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;
    void OnClose() override;

private:
    void RefreshCanBeClosed();
    void RefreshLevelInfo();
    void RefreshSkillPointsNotification();
    // The reset's own close: past the closable flag, with everything an ordinary close does.
    void CloseForResettingLevels();
};

}  // namespace game
