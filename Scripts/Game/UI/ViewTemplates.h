#pragma once

#include "engine/scene/SceneObject.h"

namespace game {

// A fresh copy of a view template of the scene under `parent`, with every component type the game knows;
// the template itself stays as it is.
eng::SceneObject& MakeViewFromTemplate(const eng::SceneObject& viewTemplate, eng::SceneObject* parent);

// The copy's component of the template's own type.
template <class View>
View* MakeViewFromTemplate(const View& viewTemplate, eng::SceneObject* parent) {
    return MakeViewFromTemplate(viewTemplate.Object(), parent).template GetComponent<View>();
}

}  // namespace game
