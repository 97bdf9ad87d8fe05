#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/TerrainRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks what every backend relies on: indices in range, unit normals, and each triangle counter-clockwise
// on the screen from the side its normals face (in this left-handed space: edge cross product against the
// normal).
// `stretch` parts a capsule's caps by that much each way, as a backend does for a capsule taller than wide.
void ExpectWellFormed(const eng::MeshData& mesh, float stretch = 0.0f) {
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    for (const eng::MeshVertex& vertex : mesh.vertices) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const eng::MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const eng::MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const eng::MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const auto at = [stretch](const eng::MeshVertex& v) {
            return v.position + eng::Vector3(0.0f, v.stretch * stretch, 0.0f);
        };
        const eng::Vector3 facing = glm::cross(at(b) - at(a), at(c) - at(a));
        ASSERT_GT(glm::length(facing), 1e-7f) << "triangle " << i / 3 << " has no area";
        EXPECT_LT(glm::dot(facing, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
}

TEST(MeshDataTest, PrimitivesAreUnitSizedClosedAndFaceOutwards) {
    struct Case {
        eng::PrimitiveShape shape;
        const char* name;
        eng::Vector3 extent;
        std::set<float> stretches;
    };
    const Case cases[] = {
        {eng::PrimitiveShape::Box, "box", {0.5f, 0.5f, 0.5f}, {0.0f}},
        {eng::PrimitiveShape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}, {0.0f}},
        {eng::PrimitiveShape::Capsule, "capsule", {0.5f, 0.5f, 0.5f}, {-1.0f, 1.0f}},
        {eng::PrimitiveShape::Plane, "plane", {0.5f, 0.0f, 0.5f}, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::MeshData mesh;
        mesh.vertices.push_back({});  // a reused buffer starts over
        eng::BuildPrimitiveMesh(c.shape, mesh);
        ExpectWellFormed(mesh, c.shape == eng::PrimitiveShape::Capsule ? 0.5f : 0.0f);
        eng::Vector3 low(1e9f), high(-1e9f);
        std::set<float> stretches;
        for (const eng::MeshVertex& vertex : mesh.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
            stretches.insert(vertex.stretch);
            // Outwards: away from the centre (the plane faces up).
            if (c.shape != eng::PrimitiveShape::Plane)
                EXPECT_GT(glm::dot(vertex.normal, vertex.position), 0.0f);
            else
                EXPECT_EQ(vertex.normal, eng::Vector3(0, 1, 0));
            // A capsule's caps part at its equator: the top half moves up, the bottom half down.
            if (c.shape == eng::PrimitiveShape::Capsule && std::abs(vertex.position.y) > 1e-4f) {
                EXPECT_EQ(vertex.stretch, vertex.position.y > 0.0f ? 1.0f : -1.0f);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(high[axis], c.extent[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(low[axis], -c.extent[axis], 1e-4f) << "axis " << axis;
        }
        EXPECT_EQ(stretches, c.stretches);
    }
}

TEST(MeshDataTest, TerrainFollowsItsSamplesWithNormalsAgainstTheSlope) {
    testing_support::TestWorld tw;
    eng::TerrainRenderer& terrain = tw.world.CreateObject("Seabed").AddComponent<eng::TerrainRenderer>();
    // Rises by 1 per cell along +X: 2 m cells, so a slope of one half.
    std::vector<float> heights;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 4; ++x) heights.push_back(static_cast<float>(x) - 10.0f);
    heights.resize(16, -10.0f);
    terrain.SetHeights(heights, 4);
    terrain.SetCellSize(2.0f);
    terrain.SetOrigin({100, 1, 50});

    eng::MeshData mesh;
    eng::BuildTerrainMesh(terrain, mesh);
    ExpectWellFormed(mesh);
    EXPECT_EQ(mesh.vertices.size(), 16u);
    EXPECT_EQ(mesh.indices.size(), 3u * 3u * 6u);
    // Sample x=3, z=1: origin + (6, height, 2).
    EXPECT_EQ(mesh.vertices[1 * 4 + 3].position, eng::Vector3(106, 1 + (3 - 10), 52));
    const eng::Vector3 expected = glm::normalize(eng::Vector3(-0.5f, 1.0f, 0.0f));
    const eng::Vector3 normal = mesh.vertices[0 * 4 + 1].normal;
    EXPECT_NEAR(normal.x, expected.x, 1e-5f);
    EXPECT_NEAR(normal.y, expected.y, 1e-5f);
    EXPECT_NEAR(normal.z, expected.z, 1e-5f);
    // The last row is flat along X and lies below the row before it: its normals lean on towards +Z.
    EXPECT_EQ(mesh.vertices[3 * 4 + 0].normal.x, 0.0f);
    EXPECT_GT(mesh.vertices[3 * 4 + 3].normal.z, 0.5f);

    terrain.SetCellSize(0.0f);
    eng::BuildTerrainMesh(terrain, mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
}

}  // namespace
