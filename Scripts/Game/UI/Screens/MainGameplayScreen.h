/*
 * Declares the screen that carries the in-game controls and meters, together with the state it
 * needs to attach to game systems and detach again. Its data falls into three groups: widget
 * references visited by VisitFields, system pointers fetched in Init, and run-time flags and event
 * handles. The base class interface drives activation, subscription and ticks, while the SwitchTo
 * methods are called from outside when the gameplay mode changes. Widget and system types are only
 * forward declared, since pointers to them are all this header needs.
 */
#pragma once

#include <vector>

#include "Scripts/Game/UI/Screens/GameScreen.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {
class Button;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class CraftSystem;
class EnergyInfoView;
class FlashlightSystem;
class GliderSystem;
class WeaponSystem;
class ExperienceView;
class GameButton;
class HealthGlobalWarningWidget;
class HeightIndicator;
class KeysView;
class ShowBoostersButton;
class LevelUpAnnouncer;
class MainStatsView;
class OurGamesButtonWidget;
class QuestView;
class ResearchRecipeProgressWidget;
class ShowDeadLostItemsButtonWidget;
class StaminaView;
class GameInput;
class GameplaySwitchingSystem;
class Lookpad;
class MovementJoystick;
class PlayerInventory;
class QuestsSystem;
class StaminaSystem;
class ToggleButton;
class WindowsSystem;

// The heads-up display, the one screen of the game in all three modes: the on-screen controls, the buttons
// of the main windows, the meters and counters. It relays its controls into the control-event hub.
class MainGameplayScreen : public GameScreen {
    // The references up to the promotion notification are filled through VisitFields. Any of them
    // may stay null, in which case the matching control is simply not set up.
    ENG_COMPONENT("MainGameplayScreen")
    eng::Button* _settingsButton = nullptr;
    eng::Button* _inventoryButton = nullptr;
    eng::Button* _wikiButton = nullptr;
    eng::Button* _characterButton = nullptr;
    eng::SceneObject* _inventoryButtonNotification = nullptr;
    eng::SceneObject* _wikiButtonNotification = nullptr;
    MovementJoystick* _movementJoystick = nullptr;
    Lookpad* _lookpad = nullptr;
    GameButton* _goOverWaterButton = nullptr;
    GameButton* _goUnderWaterButton = nullptr;
    ToggleButton* _flashlightButton = nullptr;
    ToggleButton* _gliderButton = nullptr;
    GameButton* _stunGunButton = nullptr;
    ToggleButton* _runButton = nullptr;
    EnergyInfoView* _flashlightEnergyInfoView = nullptr;
    EnergyInfoView* _gliderEnergyInfoView = nullptr;
    EnergyInfoView* _stunGunEnergyInfoView = nullptr;
    StaminaView* _staminaView = nullptr;
    HeightIndicator* _heightIndicator = nullptr;
    MainStatsView* _mainStatsView = nullptr;
    HealthGlobalWarningWidget* _healthWarningWidget = nullptr;
    KeysView* _keysView = nullptr;
    ShowBoostersButton* _showBoostersButton = nullptr;
    QuestView* _questView = nullptr;
    ResearchRecipeProgressWidget* _researchRecipeProgressWidget = nullptr;
    ExperienceView* _experienceView = nullptr;
    LevelUpAnnouncer* _levelUpAnnouncer = nullptr;
    ShowDeadLostItemsButtonWidget* _showDeadLostItemsButtonWidget = nullptr;
    OurGamesButtonWidget* _ourGamesButtonWidget = nullptr;
    GameButton* _hideCursorAtClickForeground = nullptr;
    // One object per key hint; they are shown and hidden together by RefreshShortcutHints.
    std::vector<eng::SceneObject*> _buttonShortcutHints;
    eng::SceneObject* _controlsInfo = nullptr;
    eng::Button* _preRegistrationPromotionButton = nullptr;
    eng::SceneObject* _preRegistrationPromotionNotification = nullptr;

    // Borrowed pointers, taken from the game in Init and not deleted by this class.
    Game* _game = nullptr;
    AudioSystem* _audioSystem = nullptr;
    CraftSystem* _craftSystem = nullptr;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    GameInput* _input = nullptr;
    // Taken from the player once, in Init. An inventory created later would not be noticed until
    // Init runs again.
    PlayerInventory* _playerInventory = nullptr;
    QuestsSystem* _questsSystem = nullptr;
    StaminaSystem* _staminaSystem = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    FlashlightSystem* _flashlightSystem = nullptr;
    GliderSystem* _gliderSystem = nullptr;
    WeaponSystem* _weaponSystem = nullptr;
    // True while the controls panel waits for the player's first movement. OnActivate sets it and
    // PerFrameProcess clears it.
    bool _isControlsInfoVisible = false;
    int _height = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    ShowBoostersButton* GetShowBoostersButton() const { return _showBoostersButton; }
    OurGamesButtonWidget* GetOurGamesButtonWidget() const { return _ourGamesButtonWidget; }

    void Init(Game& game, ScreensSystem& screensSystem) override;
    void OnActivate() override;
    void OnDeactivate() override {}
    // Calls to this and Unsubscribe have to alternate, because the handles stored below have room
    // for one subscription at a time.
    void Subscribe() override;
    void Unsubscribe() override;
    void PerFrameProcess(float deltaTime) override;
    void PerSecondProcess() override;
    void FixedUpdateProcess() override {}

    // The three mode switches change controls only; they do not change the gameplay mode itself.
    void SwitchToOverWaterState();
    void SwitchToUnderWaterState();
    void SwitchToRoomState();
    // Keeps the height for Height() and passes it on to the indicator.
    void RefreshHeight(int height);
    void SetPreRegisterPromoButtonVisibility(bool isVisible);

    // The gear controls' actions, from their buttons and from the F, V and Q keys.
    void FlashlightToggleAction();
    // Public, so the toggles can also be triggered from outside the screen's own buttons and keys.
    void GliderToggleAction();
    void StunGunAction();

    int Height() const { return _height; }
    bool IsControlsInfoVisible() const { return _isControlsInfoVisible; }

private:
    // Removing a handler takes both the event and the handle it returned, so the two are stored
    // together. The event is not owned.
    struct Listener {
        eng::Event<>* source;
        eng::EventHandle handle;
    };
    void Listen(eng::Event<>* source, std::function<void()> action);
    void OpenInventoryWindow();
    void OpenSettingsWindow();
    void OpenPreRegistrationPromotionWindow();
    void OpenWikiWindow();
    void OpenCharacterWindow();
    void OnRunButtonDown();
    void OnRunButtonUp();
    void RefreshFlashlightEnergyView();
    void RefreshGliderEnergyView();
    void RefreshGliderButton();
    void RefreshStunGunButton();
    void RefreshRunButtonVisibility();
    void RefreshRunButtonState();
    void RefreshShortcutHints();
    void RefreshInventoryNotification();
    void RefreshWikiNotification();
    // Used by the two water modes; the room mode hides its controls directly.
    void RefreshModeRules();
    bool IsInRoom() const;
    // The parameter is an ItemUsableType value passed as an int.
    bool HasUsable(int usableType) const;

    // Holds the parameterless subscriptions, which Unsubscribe removes in one loop.
    std::vector<Listener> _listeners;
    // The handles from here to _researchHandle belong to subscriptions made without Listen, so
    // each needs its own Remove call in Unsubscribe.
    eng::EventHandle _joystickHandle = 0;
    eng::EventHandle _lookpadHandle = 0;
    eng::EventHandle _inventoryHandle = 0;
    eng::EventHandle _staminaHandle = 0;
    eng::EventHandle _researchHandle = 0;
    // True from the press of the run button to its release, or until a room is entered.
    bool _isRunPressed = false;
};

}  // namespace game
