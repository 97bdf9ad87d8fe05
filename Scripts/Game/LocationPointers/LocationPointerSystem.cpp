/*
 * Places the home pointer and the pointers cloned from it once per late update, using the player's
 * current camera. Clones live in _pointers and are found by the target they were shown for, so
 * adding, changing an icon and removing all work with the target object, not with the pointer.
 * Init must run before placement can do anything, because the camera comes from the player
 * character system it fetches.
 */
#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"

#include <algorithm>

#include "Scripts/Game.h"
#include "Scripts/Game/LocationPointers/LocationPointer.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void LocationPointerSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_borderSize", _borderSize);
    visitor.Field("_mainHomePointer", _mainHomePointer);
    visitor.Field("_mainHomeTransform", _mainHomeTransform);
}

void LocationPointerSystem::Init(Game& game) {
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    if (!_mainHomePointer) eng::Log::Error("LocationPointerSystem. No home pointer");
}

void LocationPointerSystem::PostStartGame() {
    if (_mainHomePointer) _mainHomePointer->Show(_mainHomeTransform);
}

void LocationPointerSystem::LateUpdateProcess() {
    eng::Camera* camera = _playerCharacterSystem ? _playerCharacterSystem->PlayerCamera() : nullptr;
    eng::SceneObject* cameraTransform =
        _playerCharacterSystem ? _playerCharacterSystem->CameraTransform() : nullptr;
    // No body looks at the world (loading, a cutscene): there is nothing to point from.
    if (!camera || !cameraTransform) return;
    // The home pointer is not an entry of _pointers, so it gets its own call.
    if (_mainHomePointer) _mainHomePointer->LateUpdateProcess(*camera, *cameraTransform, _borderSize);
    for (LocationPointer* pointer : _pointers)
        pointer->LateUpdateProcess(*camera, *cameraTransform, _borderSize);
}

LocationPointer* LocationPointerSystem::AddLocationPointer(eng::SceneObject* target,
                                                           const std::string& icon) {
    // The home pointer serves as the template, so without it there is nothing to copy. The copy
    // goes under the same parent and takes its own name, icon and target before it joins the list.
    if (!_mainHomePointer) return nullptr;
    LocationPointer* pointer = MakeViewFromTemplate(*_mainHomePointer, _mainHomePointer->Object().Parent());
    if (!pointer) return nullptr;
    pointer->Object().SetName("Pointer" + (target ? target->Name() : std::string()));
    pointer->SetIcon(icon);
    pointer->Show(target);
    _pointers.push_back(pointer);
    return pointer;
}

// Linear search in the order of adding; the earliest pointer that follows the target wins.
LocationPointer* LocationPointerSystem::FindPointer(const eng::SceneObject* target) const {
    if (!target) return nullptr;
    const auto found =
        std::find_if(_pointers.begin(), _pointers.end(),
                     [target](const LocationPointer* pointer) { return pointer->Follows(target); });
    return found == _pointers.end() ? nullptr : *found;
}

void LocationPointerSystem::RemoveLocationPointer(const eng::SceneObject* target) {
    LocationPointer* pointer = FindPointer(target);
    if (!pointer) return;
    // The pointer leaves the list before its object is destroyed, so that the next late update
    // does not call into it.
    std::erase(_pointers, pointer);
    pointer->Hide();
    GetWorld().Destroy(&pointer->Object());
}

void LocationPointerSystem::ChangePointerIcon(const eng::SceneObject* target, const std::string& icon) {
    if (LocationPointer* pointer = FindPointer(target)) pointer->SetIcon(icon);
}

}  // namespace game
