#pragma once

#include <string_view>

#include "engine/render/ModelBuilder.h"

namespace eng {

// The production models: "drilling_rig" (the built rig), "rig_site" (the deposit it stands on),
// "station_medkit" and "station_rigs" (the home room's med-kit and rig control stations, facing +z). Each
// fits the unit box, its faces turned outward, its lamps and screens glowing. False for any other name.
bool BuildProductionModel(std::string_view name, ModelMesh& mesh);

}  // namespace eng
