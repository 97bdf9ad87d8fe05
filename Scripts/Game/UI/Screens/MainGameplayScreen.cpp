/*
 * Runs the in-game display: it turns button, stick and key events into window openings, gear
 * toggles and control events, and pushes system state back into the visible controls. Init caches
 * the systems and has to come before OnActivate and Subscribe, which read those pointers.
 * OnActivate pulls the complete current state once, then the handlers added by Subscribe keep it
 * current until Unsubscribe takes them off. Small Refresh methods decide what is visible from the
 * gameplay mode and the player's inventory, and activation, inventory changes and mode switches
 * share them. Widgets and systems are checked for null before they are called.
 */
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Flashlight/FlashlightSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Glider/GliderSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Input/PreDefineEvents.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/ItemUsableType.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/Stamina/StaminaSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Controls/Lookpad.h"
#include "Scripts/Game/UI/Controls/MovementJoystick.h"
#include "Scripts/Game/UI/DeadLostItems/DeadLostItemsViews.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/OurGamesButtonWidget.h"
#include "Scripts/Game/UI/Widgets/ShowBoostersButton.h"
#include "Scripts/Game/UI/Widgets/NeedsViews.h"
#include "Scripts/Game/UI/Widgets/ProgressViews.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/UI/Windows/CharacterWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/SettingsWindow.h"
#include "Scripts/Game/UI/Windows/WikiWindow.h"
#include "Scripts/Game/UI/Windows/PreRegistrationPromotionWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/Weapons/WeaponSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace game {

namespace {

// Lets a widget pointer be handed to SafeSetActive, which works on scene objects. The null test
// has to come first, because Object() cannot be called on a missing component.
eng::SceneObject* ObjectOf(eng::Component* component) {
    return component ? &component->Object() : nullptr;
}

}  // namespace

// Covers the widget references only. The system pointers are left out because Init fetches them
// from the game, and the flags and event handles because they are run-time state. A new widget
// member needs its own line here, otherwise it stays null and the code guarding on it silently
// skips it.
void MainGameplayScreen::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_settingsButton", _settingsButton);
    visitor.Field("_inventoryButton", _inventoryButton);
    visitor.Field("_wikiButton", _wikiButton);
    visitor.Field("_characterButton", _characterButton);
    visitor.Field("_inventoryButtonNotification", _inventoryButtonNotification);
    visitor.Field("_wikiButtonNotification", _wikiButtonNotification);
    visitor.Field("_movementJoystick", _movementJoystick);
    visitor.Field("_lookpad", _lookpad);
    visitor.Field("_goOverWaterButton", _goOverWaterButton);
    visitor.Field("_goUnderWaterButton", _goUnderWaterButton);
    visitor.Field("_flashlightButton", _flashlightButton);
    visitor.Field("_gliderButton", _gliderButton);
    visitor.Field("_stunGunButton", _stunGunButton);
    visitor.Field("_runButton", _runButton);
    visitor.Field("_flashlightEnergyInfoView", _flashlightEnergyInfoView);
    visitor.Field("_gliderEnergyInfoView", _gliderEnergyInfoView);
    visitor.Field("_stunGunEnergyInfoView", _stunGunEnergyInfoView);
    visitor.Field("_staminaView", _staminaView);
    visitor.Field("_heightIndicator", _heightIndicator);
    visitor.Field("_mainStatsView", _mainStatsView);
    visitor.Field("_healthWarningWidget", _healthWarningWidget);
    visitor.Field("_keysView", _keysView);
    visitor.Field("_showBoostersButton", _showBoostersButton);
    visitor.Field("_questView", _questView);
    visitor.Field("_researchRecipeProgressWidget", _researchRecipeProgressWidget);
    visitor.Field("_experienceView", _experienceView);
    visitor.Field("_levelUpAnnouncer", _levelUpAnnouncer);
    visitor.Field("_showDeadLostItemsButtonWidget", _showDeadLostItemsButtonWidget);
    visitor.Field("_ourGamesButtonWidget", _ourGamesButtonWidget);
    visitor.Field("_hideCursorAtClickForeground", _hideCursorAtClickForeground);
    visitor.Field("_buttonShortcutHints", _buttonShortcutHints);
    visitor.Field("_controlsInfo", _controlsInfo);
    visitor.Field("_preRegistrationPromotionButton", _preRegistrationPromotionButton);
    visitor.Field("_preRegistrationPromotionNotification", _preRegistrationPromotionNotification);
}

// Caches the systems first and sets up the widgets second: the quest view, for one, is given the
// _questsSystem stored a few lines earlier. Nothing is subscribed here, so no handler can run
// before Subscribe.
void MainGameplayScreen::Init(Game& game, ScreensSystem& screensSystem) {
    GameScreen::Init(game, screensSystem);
    _game = &game;
    _audioSystem = game.GetAudioSystem();
    _craftSystem = game.GetCraftSystem();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _input = game.GetInput();
    // Without a player the inventory stays null, and HasUsable then answers false for any item,
    // which hides the gear buttons and the flashlight and glider energy views.
    _playerInventory = game.GetPlayer() ? game.GetPlayer()->Inventory() : nullptr;
    _questsSystem = game.GetQuestsSystem();
    _staminaSystem = game.GetStaminaSystem();
    _windowsSystem = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
    _flashlightSystem = game.GetFlashlightSystem();
    _gliderSystem = game.GetGliderSystem();
    _weaponSystem = game.GetWeaponSystem();
    // A capacity hint that saves reallocations while Subscribe fills the list. It is not a limit,
    // and the vector grows past it when more listeners are added.
    _listeners.reserve(24);
    Player* player = game.GetPlayer();
    if (_mainStatsView) _mainStatsView->Init(game);
    if (_healthWarningWidget) _healthWarningWidget->Init(game);
    if (_keysView && player) _keysView->Init(*player);
    if (_questView && _questsSystem) _questView->Init(*_questsSystem);
    if (_showBoostersButton) _showBoostersButton->Init(game);
    for (EnergyInfoView* view : {_flashlightEnergyInfoView, _gliderEnergyInfoView, _stunGunEnergyInfoView})
        if (view) view->Init(game);
    if (_staminaView) _staminaView->Init(game);
    if (_researchRecipeProgressWidget) _researchRecipeProgressWidget->Init();
    if (_experienceView) _experienceView->Init(game);
    if (_levelUpAnnouncer) _levelUpAnnouncer->Init(game);
    if (_ourGamesButtonWidget) _ourGamesButtonWidget->Init(game);
    if (_showDeadLostItemsButtonWidget) _showDeadLostItemsButtonWidget->Init(game);
    // The promotion button starts hidden and appears only when SetPreRegisterPromoButtonVisibility
    // is called with true.
    SetPreRegisterPromoButtonVisibility(false);
}

// Handlers run only between Subscribe and Unsubscribe, so a change made outside that span reaches
// no one here. This method therefore reads everything afresh instead of relying on events. State
// added to the screen later needs both a refresh here and a handler in Subscribe.
void MainGameplayScreen::OnActivate() {
    if (_healthWarningWidget) _healthWarningWidget->OnActivate();
    if (_mainStatsView) _mainStatsView->Refresh();
    if (_keysView) _keysView->Refresh();
    if (_questView) _questView->Refresh();
    if (_showBoostersButton) _showBoostersButton->RefreshState(true);
    for (EnergyInfoView* view : {_flashlightEnergyInfoView, _gliderEnergyInfoView, _stunGunEnergyInfoView})
        if (view) view->Refresh();
    if (_staminaView) _staminaView->Refresh();
    if (_experienceView) _experienceView->ForceRefresh();
    if (_showDeadLostItemsButtonWidget) _showDeadLostItemsButtonWidget->Refresh();
    if (_ourGamesButtonWidget) _ourGamesButtonWidget->Refresh();
    // A missing system counts as switched off, so the toggle never keeps an old "on" from the
    // previous activation. The glider toggle below follows the same rule.
    if (_flashlightButton) _flashlightButton->SetToggleState(_flashlightSystem && _flashlightSystem->IsFlashlightShowing());
    if (_gliderButton) _gliderButton->SetToggleState(_gliderSystem && _gliderSystem->IsGliderActive());
    RefreshFlashlightEnergyView();
    RefreshGliderEnergyView();
    RefreshGliderButton();
    RefreshStunGunButton();
    RefreshWikiNotification();
    RefreshRunButtonVisibility();
    RefreshRunButtonState();
    RefreshShortcutHints();
    RefreshInventoryNotification();
    // A missing input object is treated as mobile. The desktop branch below can thus count on
    // touch controls being unwanted, and the controls panel stays hidden.
    const bool mobile = !_input || _input->IsUsingMobileControls();
    if (mobile) {
        // The foreground serves only to capture the mouse, so touch play goes without it. The
        // joystick and lookpad are left as they are in this branch, not switched on.
        SafeSetActive(ObjectOf(_hideCursorAtClickForeground), false);
    } else {
        SafeSetActive(ObjectOf(_hideCursorAtClickForeground), true);
        SafeSetActive(ObjectOf(_movementJoystick), false);
        SafeSetActive(ObjectOf(_lookpad), false);
        // In hold-to-rotate mode looking around begins with a press on the foreground, so control
        // is not enabled up front. In the other mode it is enabled as soon as the screen opens.
        if (_game && !_game->IsHoldToRotateMode() && _input) _input->ChangePlayerControlActivity(true);
    }
    // The keyboard-and-mouse panel is for the first tutorial quest only.
    _isControlsInfoVisible = !mobile && _questsSystem && _questsSystem->ActiveQuestIndex() == 0;
    // The flag and the panel are set together, because PerFrameProcess looks only at the flag to
    // decide whether the panel still waits to be dismissed.
    SafeSetActive(_controlsInfo, _isControlsInfoVisible);
}

// Adds a handler and records the source with its handle, so that Unsubscribe can remove it without
// knowing which control it came from. It takes parameterless events only. Events that carry values
// keep their handles in separate members and need a matching Remove line of their own.
void MainGameplayScreen::Listen(eng::Event<>* source, std::function<void()> action) {
    if (!source) return;
    // The source pointer is kept until Unsubscribe, so the control or system behind it has to live
    // at least that long.
    _listeners.push_back({source, source->Add(std::move(action))});
}

// Must be paired with Unsubscribe: a second call in a row would add each handler again and
// overwrite the single handles, leaving the first set of those with no way to be removed. Most
// lambdas capture this, so the screen has to outlive the subscription.
void MainGameplayScreen::Subscribe() {
    if (_mainStatsView) _mainStatsView->Subscribe();
    if (_healthWarningWidget) _healthWarningWidget->Subscribe();
    if (_keysView) _keysView->Subscribe();
    if (_questView) _questView->Subscribe();
    if (_showBoostersButton) _showBoostersButton->Subscribe();
    if (_levelUpAnnouncer) _levelUpAnnouncer->Subscribe();
    if (_showDeadLostItemsButtonWidget) _showDeadLostItemsButtonWidget->Subscribe();
    if (_ourGamesButtonWidget) _ourGamesButtonWidget->Subscribe();
    if (_staminaView) _staminaView->Subscribe();
    if (_experienceView) _experienceView->Subscribe();
    for (EnergyInfoView* view : {_flashlightEnergyInfoView, _gliderEnergyInfoView, _stunGunEnergyInfoView})
        if (view) view->Subscribe();
    if (_craftSystem) {
        // This event passes a recipe and a stage count, so it cannot go through Listen and its
        // handle is stored apart.
        _researchHandle = _craftSystem->IncreaseRecipeResearchStageEvent.Add([this](const CraftRecipe& recipe, int stages) {
            if (_researchRecipeProgressWidget) _researchRecipeProgressWidget->Show(recipe, stages);
        });
        // The wiki mark depends on two sources, recipes and scan records. Both events lead to the
        // same refresh, which works out the whole answer again.
        Listen(&_craftSystem->WatchedRecordResearchedRecipeChangedEvent, [this] { RefreshWikiNotification(); });
    }
    if (ScanSystem* scan = _game ? _game->GetScanSystem() : nullptr)
        Listen(&scan->WatchedRecordChangedEvent, [this] { RefreshWikiNotification(); });
    if (_inventoryButton) Listen(&_inventoryButton->ClickEvent, [this] { OpenInventoryWindow(); });
    if (_settingsButton) Listen(&_settingsButton->ClickEvent, [this] { OpenSettingsWindow(); });
    if (_wikiButton) Listen(&_wikiButton->ClickEvent, [this] { OpenWikiWindow(); });
    if (_characterButton) Listen(&_characterButton->ClickEvent, [this] { OpenCharacterWindow(); });
    if (_movementJoystick)
        _joystickHandle = _movementJoystick->MovementJoystickValueChangeEvent.Add(
            [](eng::Vector2 value) { PreDefineEvents::FireMovementJoystickValueChangeEvent(value); });
    if (_lookpad)
        _lookpadHandle = _lookpad->LookPadValueChangeEvent.Add(
            [](eng::Vector2 delta) { PreDefineEvents::FireLookPadValueChangeEvent(delta); });
    if (_goOverWaterButton) {
        // Moving up lasts as long as the button is held, so it needs a start on press and a stop
        // on release. Going under water is a single event on press.
        Listen(&_goOverWaterButton->onDown,
               [] { PreDefineEvents::FireStartMovingUpUIControlHoldingEvent(); });
        Listen(&_goOverWaterButton->onUp, [] { PreDefineEvents::FireStopMovingUpUIControlHoldingEvent(); });
    }
    if (_goUnderWaterButton)
        Listen(&_goUnderWaterButton->onDown, [] { PreDefineEvents::FireGoUnderWaterUIControlEvent(); });
    if (_flashlightButton) Listen(&_flashlightButton->ClickEvent, [this] { FlashlightToggleAction(); });
    if (_gliderButton) Listen(&_gliderButton->ClickEvent, [this] { GliderToggleAction(); });
    if (_stunGunButton) Listen(&_stunGunButton->ClickEvent, [this] { StunGunAction(); });
    if (_flashlightSystem)
        Listen(&_flashlightSystem->FlashlightActivityChangedEvent, [this] {
            // The flashlight can change without this button, for example from its key, so the
            // toggle follows the system. Comparing first avoids setting a state the button already
            // shows, as happens when its own click caused the change.
            const bool isOn = _flashlightSystem->IsFlashlightShowing();
            if (_flashlightButton && _flashlightButton->IsOn() != isOn) _flashlightButton->SetToggleState(isOn);
        });
    if (_gliderSystem)
        Listen(&_gliderSystem->GliderActivityChangedEvent, [this] {
            // Same scheme as for the flashlight: the system's answer wins, and the button is
            // touched only when it differs.
            const bool isOn = _gliderSystem->IsGliderActive();
            if (_gliderButton && _gliderButton->IsOn() != isOn) _gliderButton->SetToggleState(isOn);
        });
    if (_runButton) {
        // Run is a held control and follows press and release. How the button looks is a separate
        // matter, decided by stamina use in RefreshRunButtonState.
        Listen(&_runButton->onDown, [this] { OnRunButtonDown(); });
        Listen(&_runButton->onUp, [this] { OnRunButtonUp(); });
    }
    if (_hideCursorAtClickForeground && _input) {
        // Pressing the free area of the screen captures the mouse for looking around. This lambda
        // and the next use _input unguarded, which the condition around them makes valid.
        Listen(&_hideCursorAtClickForeground->onDown, [this] { _input->HideCursorAndEnableLook(); });
        Listen(&_hideCursorAtClickForeground->onUp, [this] {
            // The mode is read at the moment of release, so a change of the setting takes effect
            // without subscribing again. In hold mode the cursor comes back on release, otherwise
            // looking stays on after the click.
            if (_game && _game->IsHoldToRotateMode()) _input->ShowCursorAndDisableLook();
        });
    }
    if (_preRegistrationPromotionButton)
        Listen(&_preRegistrationPromotionButton->ClickEvent,
               [this] {
                   // Opening the promotion once is enough to clear its mark. The mark goes even if
                   // the window turns out to be unavailable.
                   SafeSetActive(_preRegistrationPromotionNotification, false);
                   OpenPreRegistrationPromotionWindow();
               });
    if (_playerInventory)
        _inventoryHandle = _playerInventory->InventoryItemsChangedEvent.Add([this] {
            // These four depend on which items the player carries, so picking up or losing gear
            // updates them at once. The run button depends on the mode alone and is not refreshed
            // here.
            RefreshFlashlightEnergyView();
            RefreshGliderEnergyView();
            RefreshGliderButton();
            RefreshStunGunButton();
        });
    if (_staminaSystem)
        _staminaHandle = _staminaSystem->StaminaActivityChangedEvent.Add([this] { RefreshRunButtonState(); });
    if (_input) {
        // Builds a handler that opens a window only while no other window is showing, so a key
        // press cannot stack a second one on top. The inner lambda copies the method pointer,
        // which matters because the local whenNoWindow is gone when the event fires. Without a
        // windows system the call goes through, and the Open method itself returns.
        auto whenNoWindow = [this](void (MainGameplayScreen::*open)()) {
            return [this, open] {
                if (!_windowsSystem || !_windowsSystem->IsWindowShowing()) (this->*open)();
            };
        };
        // The gear keys share their actions with the buttons, so both ways obey the same rules.
        // Unlike the window keys they are not held back here while a window is showing.
        Listen(&_input->FlashlightToggleFiredEvent, [this] { FlashlightToggleAction(); });
        Listen(&_input->GliderToggleFiredEvent, [this] { GliderToggleAction(); });
        Listen(&_input->StunGunFiredEvent, [this] { StunGunAction(); });
        Listen(&_input->InventoryWindowFiredEvent, whenNoWindow(&MainGameplayScreen::OpenInventoryWindow));
        Listen(&_input->CharacterWindowFiredEvent, whenNoWindow(&MainGameplayScreen::OpenCharacterWindow));
        Listen(&_input->WikiWindowFiredEvent, whenNoWindow(&MainGameplayScreen::OpenWikiWindow));
        Listen(&_input->SettingsWindowFiredEvent, whenNoWindow(&MainGameplayScreen::OpenSettingsWindow));
    }
}

// Mirrors Subscribe and has to be extended along with it: a handler left behind would go on
// calling into this screen. It depends on the widget and system pointers being the same ones that
// Subscribe used.
void MainGameplayScreen::Unsubscribe() {
    if (_mainStatsView) _mainStatsView->Unsubscribe();
    if (_healthWarningWidget) _healthWarningWidget->Unsubscribe();
    if (_keysView) _keysView->Unsubscribe();
    if (_questView) _questView->Unsubscribe();
    if (_showBoostersButton) _showBoostersButton->Unsubscribe();
    if (_levelUpAnnouncer) _levelUpAnnouncer->Unsubscribe();
    if (_showDeadLostItemsButtonWidget) _showDeadLostItemsButtonWidget->Unsubscribe();
    if (_ourGamesButtonWidget) _ourGamesButtonWidget->Unsubscribe();
    if (_staminaView) _staminaView->Unsubscribe();
    if (_experienceView) _experienceView->Unsubscribe();
    for (EnergyInfoView* view : {_flashlightEnergyInfoView, _gliderEnergyInfoView, _stunGunEnergyInfoView})
        if (view) view->Unsubscribe();
    if (_craftSystem) _craftSystem->IncreaseRecipeResearchStageEvent.Remove(&_researchHandle);
    for (Listener& listener : _listeners) listener.source->Remove(&listener.handle);
    // Emptying the list lets the next Subscribe start from nothing and keeps a repeated
    // Unsubscribe from removing the same handlers twice.
    _listeners.clear();
    if (_movementJoystick) _movementJoystick->MovementJoystickValueChangeEvent.Remove(&_joystickHandle);
    if (_lookpad) _lookpad->LookPadValueChangeEvent.Remove(&_lookpadHandle);
    if (_playerInventory) _playerInventory->InventoryItemsChangedEvent.Remove(&_inventoryHandle);
    if (_staminaSystem) _staminaSystem->StaminaActivityChangedEvent.Remove(&_staminaHandle);
}

// Passes the slow tick on to the widgets that need it. The warning widget is not ticked itself,
// only its damage view, which may be missing on its own.
void MainGameplayScreen::PerSecondProcess() {
    if (_mainStatsView) _mainStatsView->PerSecondProcess();
    if (_healthWarningWidget && _healthWarningWidget->DamageView()) _healthWarningWidget->DamageView()->PerSecProcess();
    if (_showBoostersButton) _showBoostersButton->PerSecondProcess();
    if (_levelUpAnnouncer) _levelUpAnnouncer->PerSecondProcess();
    if (_ourGamesButtonWidget) _ourGamesButtonWidget->PerSecondProcess();
    if (_showDeadLostItemsButtonWidget) _showDeadLostItemsButtonWidget->PerSecondProcess();
}

// The two animated widgets come before the early return, so they run whether or not the controls
// panel is showing.
void MainGameplayScreen::PerFrameProcess(float deltaTime) {
    if (_experienceView) _experienceView->PerFrameProcess(deltaTime);
    if (_researchRecipeProgressWidget) _researchRecipeProgressWidget->PerFrameProcess(deltaTime);
    if (!_isControlsInfoVisible || !_input) return;
    // Hides the controls panel once the player really moves. A vector of (0.1, 0.1) has a length
    // of about 0.14 and leaves it up, while a full key press of (0, 1) has a length of 1 and hides
    // it. With the flag cleared, later frames skip the check until OnActivate sets it again.
    if (glm::length(_input->MovementVector()) > 0.2f) {
        SafeSetActive(_controlsInfo, false);
        _isControlsInfoVisible = false;
    }
}

// Returns before the sound when the window is missing, so a click is heard only if something was
// opened. The settings, wiki and character methods keep the same order.
void MainGameplayScreen::OpenInventoryWindow() {
    if (!_windowsSystem || !_windowsSystem->GetInventoryWindow()) return;
    _windowsSystem->GetInventoryWindow()->Show();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void MainGameplayScreen::OpenSettingsWindow() {
    if (!_windowsSystem || !_windowsSystem->GetSettingsWindow()) return;
    _windowsSystem->GetSettingsWindow()->Show();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

// Differs from the other Open methods in playing no click sound.
void MainGameplayScreen::OpenPreRegistrationPromotionWindow() {
    if (_windowsSystem && _windowsSystem->GetPreRegistrationPromotionWindow())
        _windowsSystem->GetPreRegistrationPromotionWindow()->Show();
}

void MainGameplayScreen::OpenWikiWindow() {
    if (!_windowsSystem || !_windowsSystem->GetWikiWindow()) return;
    _windowsSystem->GetWikiWindow()->Show();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void MainGameplayScreen::OpenCharacterWindow() {
    if (!_windowsSystem || !_windowsSystem->GetCharacterWindow()) return;
    _windowsSystem->GetCharacterWindow()->Show(false, false);
    if (_audioSystem) _audioSystem->PlayClickSound();
}

// Serves both the button and the key. The system is asked for its state instead of keeping a copy
// here, so the two inputs cannot get out of step.
void MainGameplayScreen::FlashlightToggleAction() {
    if (!_flashlightSystem) return;
    if (_flashlightSystem->IsFlashlightShowing())
        _flashlightSystem->HideFlashlight();
    else
        _flashlightSystem->ShowFlashlight();
    // A refused switch-on leaves the toggle off.
    if (_flashlightButton) _flashlightButton->SetToggleState(_flashlightSystem->IsFlashlightShowing());
}

void MainGameplayScreen::GliderToggleAction() {
    if (!_gliderSystem) return;
    if (_gliderSystem->IsGliderActive())
        _gliderSystem->DeactivateGlider();
    else
        _gliderSystem->ActivateGlider();
    // The state is read again after the request, so the button shows what the glider did and not
    // what was asked of it.
    if (_gliderButton) _gliderButton->SetToggleState(_gliderSystem->IsGliderActive());
}

void MainGameplayScreen::StunGunAction() {
    // Without a stun gun the key does nothing and shows nothing.
    if (!_weaponSystem || !_playerInventory) return;
    // The amount is checked here because the key works even while the button is hidden. With 0
    // stun guns the weapon system is not called at all.
    if (_playerInventory->GetUsableItemInInventory(ItemUsableType::StunGun).amount > 0) _weaponSystem->ShotStunGun();
}

// Remembers the press in addition to sending it, so that SwitchToRoomState can tell whether a run
// is still waiting for its release.
void MainGameplayScreen::OnRunButtonDown() {
    _isRunPressed = true;
    PreDefineEvents::FireRunJoystickValueChangeEvent(true);
}

void MainGameplayScreen::OnRunButtonUp() {
    _isRunPressed = false;
    PreDefineEvents::FireRunJoystickValueChangeEvent(false);
}

// Without a switching system the answer is false, so the player counts as outside a room and the
// mode does not hide any button.
bool MainGameplayScreen::IsInRoom() const {
    return _gameplaySwitchingSystem && _gameplaySwitchingSystem->ActiveGameplayType() == GameplayType::Room;
}

// Takes an int, so the header needs no declaration of ItemUsableType; callers cast to int and the
// value is cast back here unchanged.
bool MainGameplayScreen::HasUsable(int usableType) const {
    return _playerInventory &&
           _playerInventory->HasItemUsableTypeInInventory(static_cast<ItemUsableType>(usableType));
}

// Depends on ownership alone, not on the mode: the energy view stays up in a room as long as the
// player has a flashlight, although SwitchToRoomState hides the button.
void MainGameplayScreen::RefreshFlashlightEnergyView() {
    SafeSetActive(ObjectOf(_flashlightEnergyInfoView), HasUsable(static_cast<int>(ItemUsableType::Flashlight)));
}

void MainGameplayScreen::RefreshGliderEnergyView() {
    SafeSetActive(ObjectOf(_gliderEnergyInfoView), HasUsable(static_cast<int>(ItemUsableType::Glider)));
}

// Needs both conditions: a player who owns a glider sees the button in or over water, loses it on
// entering a room, and gets it back on leaving.
void MainGameplayScreen::RefreshGliderButton() {
    SafeSetActive(ObjectOf(_gliderButton),
                  !IsInRoom() && HasUsable(static_cast<int>(ItemUsableType::Glider)));
}

void MainGameplayScreen::RefreshStunGunButton() {
    SafeSetActive(ObjectOf(_stunGunButton),
                  !IsInRoom() && HasUsable(static_cast<int>(ItemUsableType::StunGun)));
}

void MainGameplayScreen::RefreshRunButtonVisibility() {
    SafeSetActive(ObjectOf(_runButton), !IsInRoom());
}

// The button lights up while stamina is being consumed, not while it is pressed. A press that
// starts no consumption therefore leaves it off.
void MainGameplayScreen::RefreshRunButtonState() {
    if (_runButton) _runButton->SetToggleState(_staminaSystem && _staminaSystem->IsConsuming());
}

// Key hints make sense only with a keyboard, so they are hidden for mobile controls and also when
// there is no input object.
void MainGameplayScreen::RefreshShortcutHints() {
    const bool visible = _input && !_input->IsUsingMobileControls();
    for (eng::SceneObject* hint : _buttonShortcutHints) SafeSetActive(hint, visible);
}

void MainGameplayScreen::RefreshInventoryNotification() {
    // Untaken items are not kept yet, so there is nothing to point at.
    SafeSetActive(_inventoryButtonNotification, false);
}

// Either source is enough to show the mark, but scan records count only while the player carries a
// scanner. With all recipes watched, three new scan records and no scanner, the mark stays hidden;
// gaining the scanner shows it at the next refresh.
void MainGameplayScreen::RefreshWikiNotification() {
    ScanSystem* scan = _game ? _game->GetScanSystem() : nullptr;
    SafeSetActive(_wikiButtonNotification,
                  (_craftSystem && !_craftSystem->IsAllRecordsWatched()) ||
                      (scan && scan->HasScannerInInventory() && !scan->IsAllRecordsWatched()));
}

// Reapplies the rules that depend on the mode or the inventory. The mode is read from the
// switching system at this moment, so that system must already report the new one: if it still
// said Room, the glider, stun gun and run buttons would stay hidden.
void MainGameplayScreen::RefreshModeRules() {
    RefreshFlashlightEnergyView();
    RefreshGliderEnergyView();
    RefreshGliderButton();
    RefreshStunGunButton();
    RefreshRunButtonVisibility();
}

// At the surface only diving makes sense, so the way up is hidden and the way down shown.
// SwitchToUnderWaterState does the reverse.
void MainGameplayScreen::SwitchToOverWaterState() {
    SafeSetActive(ObjectOf(_goOverWaterButton), false);
    SafeSetActive(ObjectOf(_goUnderWaterButton), true);
    SafeSetActive(ObjectOf(_flashlightButton), true);
    RefreshModeRules();
    // A swim-up held while surfacing is let go.
    PreDefineEvents::FireStopMovingUpUIControlHoldingEvent();
}

// The flashlight button is switched on explicitly because SwitchToRoomState may have hidden it,
// and RefreshModeRules does not cover it.
void MainGameplayScreen::SwitchToUnderWaterState() {
    SafeSetActive(ObjectOf(_goOverWaterButton), true);
    SafeSetActive(ObjectOf(_goUnderWaterButton), false);
    SafeSetActive(ObjectOf(_flashlightButton), true);
    RefreshModeRules();
}

void MainGameplayScreen::SwitchToRoomState() {
    // The run button disappears below, so a run still held is ended here and does not carry on
    // inside the room. The flag makes sure the stop is sent only when a run was pending.
    if (_isRunPressed) {
        _isRunPressed = false;
        PreDefineEvents::FireRunJoystickValueChangeEvent(false);
    }
    SafeSetActive(ObjectOf(_goOverWaterButton), false);
    SafeSetActive(ObjectOf(_goUnderWaterButton), false);
    SafeSetActive(ObjectOf(_flashlightButton), false);
    // Hidden directly and not through RefreshModeRules, so the result holds whatever mode the
    // switching system reports at this point.
    SafeSetActive(ObjectOf(_gliderButton), false);
    SafeSetActive(ObjectOf(_stunGunButton), false);
    SafeSetActive(ObjectOf(_runButton), false);
}

// The value is stored even without an indicator, so Height() returns the latest one either way.
void MainGameplayScreen::RefreshHeight(int height) {
    _height = height;
    if (_heightIndicator) _heightIndicator->RefreshHeight(height);
}

void MainGameplayScreen::SetPreRegisterPromoButtonVisibility(bool isVisible) {
    SafeSetActive(ObjectOf(_preRegistrationPromotionButton), isVisible);
}

}  // namespace game
