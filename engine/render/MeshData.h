#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

class TerrainRenderer;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    // Which way (-1, 0, +1 along Y) the vertex moves when a capsule is taller than it is wide: the two caps
    // part and the straight middle grows between them.
    float stretch = 0.0f;
};

// Triangles as a drawing backend uploads them. Seen from the side the normal points to, each triangle runs
// counter-clockwise on the screen.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// The shape at unit size: a box of side 1, a sphere and a capsule of diameter 1 (the capsule as a sphere
// cut at its equator, ready to stretch), a 1 by 1 plane facing +Y; all centred on the origin.
void BuildPrimitiveMesh(PrimitiveShape shape, MeshData& mesh);

// One vertex per sample with smooth normals, two triangles per cell; empty when the heightfield is not valid.
void BuildTerrainMesh(const TerrainRenderer& terrain, MeshData& mesh);

}  // namespace eng
