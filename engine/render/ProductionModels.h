#pragma once

#include <string_view>

#include "engine/render/ModelBuilder.h"

namespace eng {

// The production models: "drilling_rig" (the built rig) and "rig_site" (the deposit it stands on). Each
// fits the unit box, its faces turned outward, its lamps glowing. False for any other name.
bool BuildProductionModel(std::string_view name, ModelMesh& mesh);

}  // namespace eng
