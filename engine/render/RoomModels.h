#pragma once

#include <string_view>

#include "engine/render/ModelBuilder.h"

namespace eng {

// The home and its fittings: "room" (the home room seen from inside), "lamp" (its ceiling lamp),
// "station_craft", "station_storage" (facing -z), "station_medkit", "station_rigs" (facing +z), "room_hatch"
// (the round door up to the deck, facing -z), "deck_hatch" (the hatch on the home ship's deck), "home_ship"
// and "ship" (the container ship on the horizon). Each is built in metres at the size the scene draws it
// and fitted to the unit box. False for any other name.
bool BuildRoomModel(std::string_view name, ModelMesh& mesh);

}  // namespace eng
