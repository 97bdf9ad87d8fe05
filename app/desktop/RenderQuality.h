#pragma once

#include "engine/render/gl/SceneRenderer.h"

namespace game {
class QualitySystem;
}

namespace app {

// What the GL backend draws beyond the frame at the game's chosen quality: the terrain's pixel error sets
// where chunks drop to coarser sampling, the caustic diameter how far the floor shows caustics, the plant
// wind whether plants sway, the general level how many specks and light shafts fill the water. Without a
// quality system, the Medium look.
eng::gl::RenderDetail RenderDetailFor(const game::QualitySystem* quality);

}  // namespace app
