/*
 * Owns the choice of which of the three bodies is active and routes frame calls, camera queries
 * and stops to it. PreInit switches the bodies off, Init binds them and the player, and
 * PostStartGame subscribes to speed changes, so they have to run in that order. An activation
 * switches the old body off, the new one on, and gives it the current swim speed. Positions of the
 * surface and underwater bodies are saved and loaded apart from the active choice.
 */
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerParameterData.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

using DE = zenk::game::dictionary_json::DictionaryExtensions;

void PlayerCharacterSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_overWaterCharacter", _overWaterCharacter);
    visitor.Field("_underWaterCharacter", _underWaterCharacter);
    visitor.Field("_roomCharacter", _roomCharacter);
    visitor.Field("_underWaterDistanceView", _underWaterDistanceView);
}

void PlayerCharacterSystem::PreInit() {
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (PlayerCharacter* body : {_overWaterCharacter, static_cast<PlayerCharacter*>(_underWaterCharacter),
                                  static_cast<PlayerCharacter*>(_roomCharacter)})
        if (body) body->Deactivate();
}

void PlayerCharacterSystem::Init(Game& game) {
    // PostStartGame uses this pointer without a check, so Init must have found a player by then.
    _player = game.GetPlayer();
    for (PlayerCharacter* body : {_overWaterCharacter, static_cast<PlayerCharacter*>(_underWaterCharacter),
                                  static_cast<PlayerCharacter*>(_roomCharacter)})
        if (body) body->Init(game);
}

void PlayerCharacterSystem::PostStartGame() {
    // A second start would otherwise add both handlers again and set the speed twice for one
    // change.
    if (_isSubscribed) return;
    _isSubscribed = true;
    if (ParametersContainer* parameters = _player->GetParametersContainer())
        parameters->ParameterChangedEvent.Add(
            [this](const PlayerParameterData& data, bool isInitial) { OnParameterChanged(data, isInitial); });
    // Swim speed has its own event beside the container's, so both are followed.
    _player->SwimSpeedChangedEvent.Add([this] { OnSwimSpeedChanged(); });
}

void PlayerCharacterSystem::PerFrameProcess(float deltaTime) {
    if (_activeCharacter) _activeCharacter->PerFrameProcess(deltaTime);
}

void PlayerCharacterSystem::LateUpdateProcess(float deltaTime) {
    if (_activeCharacter) _activeCharacter->LateUpdateProcess(deltaTime);
}

eng::Camera* PlayerCharacterSystem::PlayerCamera() const {
    return _activeCharacter ? _activeCharacter->GetCamera() : nullptr;
}

eng::SceneObject* PlayerCharacterSystem::CameraTransform() const {
    return _activeCharacter ? _activeCharacter->CachedCameraTransform() : nullptr;
}

eng::SceneObject* PlayerCharacterSystem::PlayerTransform() const {
    if (_activeCharacter) return _activeCharacter->CachedTransform();
    // Before the first activation the surface body stands in, so position queries still have an
    // answer.
    return _overWaterCharacter ? _overWaterCharacter->CachedTransform() : nullptr;
}

eng::Vector3 PlayerCharacterSystem::PlayerPosition() const {
    const eng::SceneObject* body = PlayerTransform();
    return body ? body->GetTransform().Position() : eng::Vector3(0.0f);
}

void PlayerCharacterSystem::ActivateOverWaterCharacter() {
    ActivateCharacter(_overWaterCharacter);
}
void PlayerCharacterSystem::ActivateUnderWaterCharacter() {
    ActivateCharacter(_underWaterCharacter);
    // Each dive starts at rest: the body keeps its velocity while switched off, and one that surfaced
    // swimming up would otherwise rise on and surface again.
    if (_underWaterCharacter) _underWaterCharacter->StopMovement();
}
void PlayerCharacterSystem::ActivateRoomCharacter() {
    ActivateCharacter(_roomCharacter);
}

// The old body goes off before the new one comes on, so the two are not active together. Passing
// the active body again switches it off and on; passing null leaves no body active, and the frame
// calls then do nothing.
void PlayerCharacterSystem::ActivateCharacter(PlayerCharacter* newCharacter) {
    if (_activeCharacter) _activeCharacter->Deactivate();
    _activeCharacter = newCharacter;
    if (!newCharacter) return;
    newCharacter->Activate();
    // Speed changes reach only the active body, so one that was off may hold an old speed and gets
    // the current one here. The 5 applies when there is no player.
    newCharacter->SetMoveSpeed(_player ? _player->GetParameterValue(ParameterType::SwimSpeed) : 5.0f);
}

void PlayerCharacterSystem::SyncCharacterCoordinates(PlayerCharacter* oldCharacter,
                                                     PlayerCharacter* newCharacter, float offsetY) {
    if (!oldCharacter || !newCharacter) return;
    eng::Transform& from = oldCharacter->Object().GetTransform();
    eng::Transform& to = newCharacter->Object().GetTransform();
    const eng::Vector3 position = from.Position();
    // Despite its name, offsetY is the new height itself and is not added: from (3, -2, 7) with
    // offsetY 0 the body goes to (3, 0, 7).
    to.SetPosition({position.x, offsetY, position.z});
    to.SetRotation(from.Rotation());
    // The look direction is held by the rotator, so copying the transform's rotation is not
    // enough.
    newCharacter->SyncCameraRotation(*oldCharacter);
}

void PlayerCharacterSystem::TeleportPlayer(PlayerCharacter* character, eng::Vector3 position,
                                           glm::quat rotation, float cameraRotationX, float cameraRotationY) {
    if (!character) return;
    eng::SceneObject& body = character->Object();
    // The body is moved while switched off and then gets its former state back, so teleporting an
    // inactive body does not activate it. This goes to the object directly and leaves the
    // character controller's enabled flag alone.
    const bool wasActive = body.ActiveSelf();
    body.SetActive(false);
    body.GetTransform().SetPosition(position);
    body.GetTransform().SetRotation(rotation);
    body.SetActive(wasActive);
    character->SetRotation(cameraRotationX, cameraRotationY);
}

void PlayerCharacterSystem::StopMovement() {
    // Counts the calls, including those made while no body is active.
    ++_stopMovementCalls;
    if (_activeCharacter) _activeCharacter->StopMovement();
}

void PlayerCharacterSystem::OnParameterChanged(const PlayerParameterData& parameterData, bool) {
    if (parameterData.Type() == ParameterType::SwimSpeed) SetupCharacterSpeed();
}

void PlayerCharacterSystem::SetupCharacterSpeed() {
    // The speed is read through the player again rather than taken from the event, so both speed
    // events can share this path.
    if (_activeCharacter && _player)
        _activeCharacter->SetMoveSpeed(_player->GetParameterValue(ParameterType::SwimSpeed));
}

namespace {
// These names are the save format: after a rename, older saves would no longer match and the
// coordinates would load as 0. Their order is x, y, z, matching the index into the vector.
const char* const kOverWaterKeys[] = {"OWC_X", "OWC_Y", "OWC_Z"};
const char* const kUnderWaterKeys[] = {"UWC_X", "UWC_Y", "UWC_Z"};

void SavePosition(zenk::game::dictionary_json::SaveMap& map, const char* const (&keys)[3],
                  const PlayerCharacter* body) {
    // A missing body is saved as standing at the origin.
    const eng::Vector3 position = body ? body->Object().GetTransform().Position() : eng::Vector3(0.0f);
    for (int i = 0; i < 3; ++i) DE::SetFloat(map, keys[i], position[i], 0.0f, true);
}

void LoadPosition(const zenk::game::dictionary_json::SaveMap* map, const char* const (&keys)[3],
                  PlayerCharacter* body) {
    // Far outside any world we build, and far inside what a float keeps exact enough to move from and an
    // int can show: a damaged coordinate must not reach the physics or the depth readout.
    constexpr float MaxCoordinate = 100000.0f;
    eng::Vector3 position(0.0f);
    for (int i = 0; i < 3; ++i) {
        const float loaded = DE::GetFloat(map, keys[i], 0.0f);
        // The finite test has to come first, because clamping NaN gives NaN back. A stored 250000
        // becomes 100000, while NaN or infinity becomes 0; the other axes keep their own values.
        const float used = std::isfinite(loaded) ? std::clamp(loaded, -MaxCoordinate, MaxCoordinate) : 0.0f;
        // NaN differs from every number, so this comparison reports it too.
        if (used != loaded)
            eng::Log::Error(
                fmt::format("PlayerCharacterSystem. Loaded \"{}\" {} is outside the world; {} is used",
                            keys[i], loaded, used));
        position[i] = used;
    }
    // The values are read and checked even without a body, so damaged ones are still logged.
    if (body) body->Object().GetTransform().SetPosition(position);
}
}  // namespace

// The active body is not recorded here, so loading cannot restore that choice.
zenk::game::dictionary_json::SaveMap PlayerCharacterSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    SavePosition(map, kOverWaterKeys, _overWaterCharacter);
    SavePosition(map, kUnderWaterKeys, _underWaterCharacter);
    return map;
}

void PlayerCharacterSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    // A missing section places both bodies at the origin; the home-room body keeps no position.
    LoadPosition(map, kOverWaterKeys, _overWaterCharacter);
    // Loading sets positions only; rotation, view and the active body stay as they are.
    LoadPosition(map, kUnderWaterKeys, _underWaterCharacter);
}

}  // namespace game
