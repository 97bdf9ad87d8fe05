#pragma once

#include "engine/scene/SceneObject.h"

namespace game {

// Switches only when the object's own flag differs, so no activation hook runs twice.
inline void SafeSetActive(eng::SceneObject* target, bool isActive) {
    if (target && target->ActiveSelf() != isActive) target->SetActive(isActive);
}

}  // namespace game
