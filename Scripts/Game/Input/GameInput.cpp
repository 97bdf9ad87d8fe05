/*
 * Stands between the game and the input reader: it pulls the reader's merged values on request and
 * passes its shortcut events on. PerFrameProcess drives the reader, so the vectors and flags read
 * here are those of its latest step. Over the raw values it lays three rules of its own: look is
 * scaled by the sensitivity and silenced while disabled, and running is refused in a room. Init
 * connects the events, and PostStartGame then loads the stored sensitivity and picks the control
 * scheme.
 */
#include "Scripts/Game/Input/GameInput.h"

#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Input/InputReader.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

void GameInput::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_inputReader", _inputReader);
    visitor.Field("_lookSense", _lookSense);
}

void GameInput::Init(Game& game) {
    _game = &game;
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    // Without a reader the component still works, but its queries return zero or false and no
    // shortcut is relayed.
    if (!_inputReader) {
        eng::Log::Error("GameInput. The input reader is not set");
        return;
    }
    // Each relay raises the facade's event of the same name.
    auto relay = [](eng::Event<>& from, eng::Event<>& to) { from.Add([&to] { to.Raise(); }); };
    // Each handler keeps a reference to an event inside this object, so this object must stay
    // alive for as long as the reader can raise.
    relay(_inputReader->FlashlightToggleFiredEvent, FlashlightToggleFiredEvent);
    relay(_inputReader->GliderToggleFiredEvent, GliderToggleFiredEvent);
    relay(_inputReader->StunGunFiredEvent, StunGunFiredEvent);
    relay(_inputReader->InteractableFiredEvent, InteractableFiredEvent);
    relay(_inputReader->ScanFiredEvent, ScanFiredEvent);
    relay(_inputReader->OurGamesWindowFiredEvent, OurGamesWindowFiredEvent);
    relay(_inputReader->InventoryWindowFiredEvent, InventoryWindowFiredEvent);
    relay(_inputReader->CharacterWindowFiredEvent, CharacterWindowFiredEvent);
    relay(_inputReader->WikiWindowFiredEvent, WikiWindowFiredEvent);
    relay(_inputReader->SettingsWindowFiredEvent, SettingsWindowFiredEvent);
    relay(_inputReader->MiniBoosterWindowFiredEvent, MiniBoosterWindowFiredEvent);
    relay(_inputReader->AdsOfferFiredEvent, AdsOfferFiredEvent);
    relay(_inputReader->DeadLostItemsWindowFiredEvent, DeadLostItemsWindowFiredEvent);
}

void GameInput::PostStartGame() {
    _isUsingMobileControls = true;
    // The current value is passed as the default, so the field's setting holds until a sensitivity
    // has been stored.
    _lookSense = GetWorld().Store().GetFloat(LookSenseKey, _lookSense);
    // With mobile controls on, look starts enabled and full mouse look is off, so the cursor check
    // in PerFrameProcess is not reached while that setting stands.
    _isLookDisabled = !_isUsingMobileControls;
    if (_inputReader) _inputReader->SetFullMouseLook(!_isUsingMobileControls);
}

void GameInput::PerFrameProcess() {
    if (!_inputReader) return;
    // The reader must step first: ShowCursorAndDisableLook below zeroes the movement, and a later
    // step would overwrite that zero with fresh input.
    _inputReader->PerFrameProcess();
    if (!_inputReader->IsFullMouseLook()) return;
    eng::Input& input = GetWorld().Service<eng::Input>();
    // Losing the cursor lock or pressing Escape releases the mouse; the flag check keeps this from
    // repeating every frame while look is already off.
    if (!_isLookDisabled && (!input.IsCursorLocked() || input.GetKeyDown(eng::Key::Escape)))
        ShowCursorAndDisableLook();
}

eng::Vector2 GameInput::LookVector() const {
    if (_isLookDisabled || !_inputReader) return eng::Vector2(0.0f);
    return _inputReader->LookValue() * _lookSense;
}

eng::Vector2 GameInput::MovementVector() const {
    return _inputReader ? _inputReader->MovementValue() : eng::Vector2(0.0f);
}

bool GameInput::GoUnderWater() const {
    return _inputReader && _inputReader->GoUnderWater();
}

bool GameInput::MovingUp() const {
    return _inputReader && _inputReader->MovingUp();
}

bool GameInput::Run() const {
    if (!_inputReader || !_inputReader->Run()) return false;
    // Without a switching system the mode is unknown and running is allowed.
    return !_gameplaySwitchingSystem || _gameplaySwitchingSystem->ActiveGameplayType() != GameplayType::Room;
}

void GameInput::SetLookSense(float value) {
    // The store is written only for a real change, so settings that were never touched stay unset.
    if (value == _lookSense) return;
    _lookSense = value;
    GetWorld().Store().SetFloat(LookSenseKey, value);
}

void GameInput::ChangePlayerControlActivity(bool isActive) {
    _isPlayerControlActive = isActive;
    if (!isActive) DeactivatePlayerControlInput();
}

void GameInput::DeactivatePlayerControlInput() {
    // Only full mouse look holds the cursor, so with touch controls there is nothing to release
    // here.
    if (_inputReader && _inputReader->IsFullMouseLook()) ShowCursorAndDisableLook();
}

void GameInput::ShowCursorAndDisableLook() {
    eng::Log::Info("PlayerControlInputReader. ShowCursorAndDisableLook");
    _isLookDisabled = true;
    GetWorld().Service<eng::Input>().SetCursorLocked(false);
    // Stops the current movement at once; the reader fills the value again on its next step, so
    // this is no lasting block.
    if (_inputReader) _inputReader->SetMovementValue(eng::Vector2(0.0f));
}

void GameInput::HideCursorAndEnableLook() {
    eng::Log::Info("PlayerControlInputReader. HideCursorAndEnableLook");
    _isLookDisabled = false;
    GetWorld().Service<eng::Input>().SetCursorLocked(true);
}

}  // namespace game
