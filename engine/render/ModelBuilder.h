#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct ModelVertex {
    Vector3 position;
    Vector3 normal;
    Vector4 color{1.0f};
    // 0 where the model stands fast (a plant's root), up to 1 where the current moves it most.
    float sway = 0.0f;
    // 1 for parts that give light of their own (screens, lamps): drawn unlit and unfogged near by.
    float glow = 0.0f;
};

// Faceted triangles: every triangle has its own three vertices, so each face shades flat.
struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// The generated models by name: "rock", "coral_branch", "coral_fan", "kelp", "seagrass", "wreck", "ship",
// "home_ship", "room", "station_craft", "station_storage", "station_medkit", "station_rigs", "lamp",
// "room_hatch", "deck_hatch", "drilling_rig", "rig_site", "beacon", "radar_disk", "radar_mark", "radar_stem".
// And the sea floor's finds, listed in SeaFloorModels.h.
// Each fits the box from -0.5 to 0.5 on every axis (a renderer's size scales it); the same name and seed
// always give the same mesh, other seeds other variants. False (mesh empty) for a name it does not know.
bool BuildModelMesh(std::string_view name, int seed, ModelMesh& mesh);

// Every name BuildModelMesh knows, for tools and tests.
const std::vector<std::string_view>& ModelNames();

}  // namespace eng
