#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

using DE = zenk::game::dictionary_json::DictionaryExtensions;

void PlayerCharacterSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_overWaterBody", _overWaterBody);
    visitor.Field("_underWaterBody", _underWaterBody);
    visitor.Field("_roomBody", _roomBody);
}

void PlayerCharacterSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("PlayerCharacterSystem is a placeholder");
}

void PlayerCharacterSystem::PreInit() {
    SafeSetActive(_overWaterBody, false);
    SafeSetActive(_underWaterBody, false);
    SafeSetActive(_roomBody, false);
}

void PlayerCharacterSystem::PostStartGame() {}

namespace {
const char* const kOverWaterKeys[] = {"OWC_X", "OWC_Y", "OWC_Z"};
const char* const kUnderWaterKeys[] = {"UWC_X", "UWC_Y", "UWC_Z"};

void SavePosition(zenk::game::dictionary_json::SaveMap& map, const char* const (&keys)[3],
                  eng::SceneObject* body) {
    const eng::Vector3 position = body ? body->GetTransform().Position() : eng::Vector3(0.0f);
    for (int i = 0; i < 3; ++i) DE::SetFloat(map, keys[i], position[i], 0.0f, true);
}

void LoadPosition(const zenk::game::dictionary_json::SaveMap* map, const char* const (&keys)[3],
                  eng::SceneObject* body) {
    eng::Vector3 position(0.0f);
    for (int i = 0; i < 3; ++i) position[i] = DE::GetFloat(map, keys[i], 0.0f);
    if (body) body->GetTransform().SetPosition(position);
}
}  // namespace

zenk::game::dictionary_json::SaveMap PlayerCharacterSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    SavePosition(map, kOverWaterKeys, _overWaterBody);
    SavePosition(map, kUnderWaterKeys, _underWaterBody);
    return map;
}

void PlayerCharacterSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    // A missing section places both bodies at the origin; the home-room body keeps no position.
    LoadPosition(map, kOverWaterKeys, _overWaterBody);
    LoadPosition(map, kUnderWaterKeys, _underWaterBody);
}

void PlayerCharacterSystem::StopMovement() {
    ++_stopMovementCalls;
}

}  // namespace game
