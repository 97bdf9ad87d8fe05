#pragma once

#include <string_view>
#include <vector>

#include "engine/render/ModelBuilder.h"

namespace eng {

// What the diver finds on the sea floor: "ore_copper", "ore_iron", "ore_titanium", "ore_gold" (rocks with
// their metal's veins), "quartz" (a crystal cluster), "salt" (a crust of salt cubes), "salt_mound" (a heap
// of them), "fender" (a lost boat's rubber fender), "brain_coral", "giant_clam", "anchor" (the scannable
// finds), "research_medkit", "research_radar" (broken gear under a glowing scan mark), "locked_gate",
// "rockfall", "rock_pillar" and "supply_crate". Each fills the box from -0.5 to 0.5 and stands on its floor
// at y = -0.5, its faces turned outward; the seeded ones vary by seed. False (mesh untouched) for any other
// name.
bool BuildSeaFloorModel(std::string_view name, int seed, ModelMesh& mesh);

const std::vector<std::string_view>& SeaFloorModelNames();

}  // namespace eng
