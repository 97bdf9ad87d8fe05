/*
 * Fills a MeshData with a unit primitive or a terrain grid. The builders append vertices with
 * their normals first and then pass indices to AddQuad or AddTriangle, which settle the winding
 * from those normals, so a builder may list corners in either direction. Both public functions
 * clear the mesh before building, since the sphere, plane and terrain code computes indices that
 * count from vertex 0.
 */
#include "engine/render/MeshData.h"

#include <cmath>
#include <numbers>

#include "engine/render/TerrainRenderer.h"

namespace eng {

namespace {

constexpr int kSphereSegments = 32;
// Even, so a ring lies on the equator where a capsule parts.
constexpr int kSphereRings = 16;

// Puts the corners in the order that reads counter-clockwise from the side the normals face. In this
// left-handed space that is the order whose edge cross product points away from the normal. Judged on the
// stretched shape, where a capsule's middle band has an area.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto stretched = [&mesh](std::uint32_t i) {
        return mesh.vertices[i].position + Vector3(0.0f, mesh.vertices[i].stretch, 0.0f);
    };
    const Vector3 facing = glm::cross(stretched(b) - stretched(a), stretched(c) - stretched(a));
    // The sum of the normals stands in for the face normal. It needs no normalising, as only the
    // sign of the dot product counts.
    const Vector3 normal = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (glm::dot(facing, normal) > 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must go round the outline in order, because the two triangles share the diagonal
// from a to c.
void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

void BuildBox(MeshData& mesh) {
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 normal = axes[axis] * sign;
            // The next two axes in the cycle span the face: for Y (axis 1) they are Z and X.
            const Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            // Each face has four vertices of its own, so normals are not shared across an edge and
            // the box stays flat-shaded: 24 vertices and 36 indices in all.
            const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
            const Vector3 centre = normal * 0.5f;
            for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)})
                mesh.vertices.push_back({centre + (u * corner.x + v * corner.y) * 0.5f, normal, 0.0f});
            AddQuad(mesh, first, first + 1, first + 2, first + 3);
        }
    }
}

// Rows of vertices from the north pole down; a capsule gets its equator twice, once for each cap.
void BuildRoundShape(MeshData& mesh, bool capsule) {
    struct Row {
        float latitude;
        float stretch;
    };
    std::vector<Row> rows;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        // Ring 0 gives pi/2 (north pole), ring 8 gives 0 and ring 16 gives -pi/2.
        const float latitude =
            std::numbers::pi_v<float> * (0.5f - static_cast<float>(ring) / static_cast<float>(kSphereRings));
        const bool north = ring < kSphereRings / 2;
        const bool equator = ring == kSphereRings / 2;
        if (!capsule) {
            rows.push_back({latitude, 0.0f});
        } else if (equator) {
            // The two rows share positions and differ only in stretch. The band between them has
            // no area at unit size and becomes the straight middle once the caps part.
            rows.push_back({0.0f, 1.0f});
            rows.push_back({0.0f, -1.0f});
        } else {
            rows.push_back({latitude, north ? 1.0f : -1.0f});
        }
    }
    // The extra column repeats longitude 0 at 2 pi, so the last segment needs no wrap-around. A
    // sphere gets 17 rows of 33 vertices, a capsule 18.
    const int columns = kSphereSegments + 1;
    for (const Row& row : rows) {
        for (int segment = 0; segment < columns; ++segment) {
            const float longitude =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / kSphereSegments;
            const Vector3 normal(std::cos(row.latitude) * std::cos(longitude), std::sin(row.latitude),
                                 std::cos(row.latitude) * std::sin(longitude));
            mesh.vertices.push_back({normal * 0.5f, normal, row.stretch});
        }
    }
    for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
        for (int segment = 0; segment < kSphereSegments; ++segment) {
            const auto a = static_cast<std::uint32_t>(row * columns + segment);
            const auto b = a + 1;
            // c lies below b, and d below a, so a, b, c, d goes round the quad.
            const auto c = static_cast<std::uint32_t>((row + 1) * columns + segment + 1);
            const auto d = c - 1;
            // The pole rows collapse to a point; their second triangle would have no area.
            if (row == 0) {
                AddTriangle(mesh, a, c, d);
            } else if (row + 2 == rows.size()) {
                AddTriangle(mesh, a, b, d);
            } else {
                AddQuad(mesh, a, b, c, d);
            }
        }
    }
}

void BuildPlane(MeshData& mesh) {
    const Vector3 up(0.0f, 1.0f, 0.0f);
    for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)})
        mesh.vertices.push_back({Vector3(corner.x, 0.0f, corner.y) * 0.5f, up, 0.0f});
    // Corners 0, 1, 2 give the edges (1, 0, 0) and (1, 0, 1), whose cross product (0, -1, 0)
    // points away from the normal, so AddTriangle keeps their order.
    AddQuad(mesh, 0, 1, 2, 3);
}

}  // namespace

void BuildPrimitiveMesh(PrimitiveShape shape, MeshData& mesh) {
    mesh.Clear();
    switch (shape) {
        case PrimitiveShape::Sphere:
            BuildRoundShape(mesh, false);
            return;
        case PrimitiveShape::Capsule:
            BuildRoundShape(mesh, true);
            return;
        case PrimitiveShape::Plane:
            BuildPlane(mesh);
            return;
        // Leaving the switch rather than returning lets a value outside the enum end up as a box
        // too.
        case PrimitiveShape::Box:
            break;
    }
    BuildBox(mesh);
}

void BuildTerrainMesh(const TerrainRenderer& terrain, MeshData& mesh) {
    mesh.Clear();
    if (!terrain.IsValid()) return;
    const int n = terrain.Resolution();
    const float cell = terrain.CellSize();
    const Vector3 origin = terrain.Origin();
    mesh.vertices.reserve(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // Central differences inside, one-sided at the edges.
            const int left = std::max(x - 1, 0);
            const int right = std::min(x + 1, n - 1);
            const int back = std::max(z - 1, 0);
            const int front = std::min(z + 1, n - 1);
            // The divisor is the distance really spanned: two cells inside the grid, one at its
            // edge.
            const float slopeX =
                (terrain.Height(right, z) - terrain.Height(left, z)) / (cell * (right - left));
            const float slopeZ =
                (terrain.Height(x, front) - terrain.Height(x, back)) / (cell * (front - back));
            const Vector3 position = origin + Vector3(x * cell, terrain.Height(x, z), z * cell);
            // (-slopeX, 1, -slopeZ) is perpendicular to the surface's tangents along X and Z. A
            // slope of 1 along X alone gives about (-0.71, 0.71, 0).
            mesh.vertices.push_back({position, glm::normalize(Vector3(-slopeX, 1.0f, -slopeZ)), 0.0f});
        }
    }
    mesh.indices.reserve(static_cast<std::size_t>(n - 1) * (n - 1) * 6);
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            // Vertices were appended row by row, so one row further along Z is n indices on. With
            // n = 4, the cell at x = 1, z = 2 uses 9, 10, 14 and 13.
            const auto a = static_cast<std::uint32_t>(z * n + x);
            AddQuad(mesh, a, a + 1, a + 1 + static_cast<std::uint32_t>(n), a + static_cast<std::uint32_t>(n));
        }
    }
}

}  // namespace eng
