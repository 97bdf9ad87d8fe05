/*
 * Shows or hides the glider by switching its whole scene object, keeping no flag of its own.
 */
#include "Scripts/Game/Glider/Glider.h"

#include "engine/scene/SceneObject.h"

namespace game {

void Glider::Show() {
    Object().SetActive(true);
}

void Glider::Hide() {
    Object().SetActive(false);
}

bool Glider::IsShowing() const {
    return Object().ActiveSelf();
}

}  // namespace game
