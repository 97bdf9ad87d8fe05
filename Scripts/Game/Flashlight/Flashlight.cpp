/*
 * Shows and hides through the scene object's own active flag, with no state kept here.
 */
#include "Scripts/Game/Flashlight/Flashlight.h"

#include "engine/scene/SceneObject.h"

namespace game {

void Flashlight::Show() {
    Object().SetActive(true);
}

void Flashlight::Hide() {
    Object().SetActive(false);
}

bool Flashlight::IsShowing() const {
    return Object().ActiveSelf();
}

}  // namespace game
