/*
 * Routes enabling and routine calls to the world of the component's object, so the component must
 * already be attached to one.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

World& Component::GetWorld() const {
    return _object->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneObject::NoteHierarchyChange();
    GetWorld().SyncComponent(*this, _object->ActiveInHierarchy());
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object->ActiveInHierarchy();
}

// If this is false at the scheduler's next pass, a waiting routine is stopped for good, not
// paused.
bool Component::CanRunRoutines() const {
    return !_destroyed && !_object->IsDestroyRequested() && _object->ActiveInHierarchy();
}

// Gives 0 for an empty or finished routine.
RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(this);
}

}  // namespace eng
