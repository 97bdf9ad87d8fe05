/*
 * Builds models by name and seed and checks the geometry itself, without drawing anything. General
 * rules such as valid indices, unit normals and the unit box are applied to the whole list of
 * names, while facing is tested in three ways: against a known centre for simple parts, by signed
 * volume for solid models, and by looking inwards for the room. The mesh is an output that the
 * builder fills, or empties when it does not know the name.
 */
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Compares with exact equality, since the same seed must repeat the same arithmetic. The sizes are
// compared first because the loop indexes both vertex lists by the length of `a`.
bool SameMesh(const eng::ModelMesh& a, const eng::ModelMesh& b) {
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        if (a.vertices[i].position != b.vertices[i].position || a.vertices[i].color != b.vertices[i].color ||
            a.vertices[i].sway != b.vertices[i].sway)
            return false;
    }
    return true;
}

TEST(ModelBuilderTest, EveryModelIsAClosedListOfFacetsInsideTheUnitBox) {
    for (std::string_view name : eng::ModelNames()) {
        SCOPED_TRACE(std::string(name));
        eng::ModelMesh mesh;
        ASSERT_TRUE(eng::BuildModelMesh(name, 3, mesh));
        // Twelve indices are four triangles, the fewest that can close a solid.
        ASSERT_GE(mesh.indices.size(), 12u);
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        // Has to pass before indices are used to look up vertices. A failed ASSERT leaves the
        // whole test, so later models are then not checked.
        for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        for (const eng::ModelVertex& v : mesh.vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_TRUE(std::isfinite(v.position[axis]));
                // The unit box is centred on the origin, so coordinates run from -0.5 to 0.5, with
                // a little room for rounding.
                ASSERT_LE(std::abs(v.position[axis]), 0.5f + 1e-4f) << "axis " << axis;
            }
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            ASSERT_GE(v.sway, 0.0f);
            ASSERT_LE(v.sway, 1.0f);
            // Written as two comparisons that must both hold, so a NaN channel fails too.
            for (int c = 0; c < 4; ++c) ASSERT_TRUE(v.color[c] >= 0.0f && v.color[c] <= 1.0f);
        }
    }
}

TEST(ModelBuilderTest, TheSameSeedGivesTheSameModelAndOtherSeedsOtherVariants) {
    struct Case {
        const char* name;
        bool seeded;
        bool sways;
    };
    // Models marked as not seeded must come out identical for seeds 1 and 2; the others must
    // differ.
    const Case cases[] = {
        {"rock", true, false},   {"coral_branch", true, false}, {"coral_fan", true, true},
        {"kelp", true, true},    {"seagrass", true, true},      {"wreck", true, false},
        {"ship", false, false},  {"room", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ModelMesh first;
        eng::ModelMesh again;
        eng::ModelMesh other;
        ASSERT_TRUE(eng::BuildModelMesh(c.name, 1, first));
        ASSERT_TRUE(eng::BuildModelMesh(c.name, 1, again));
        ASSERT_TRUE(eng::BuildModelMesh(c.name, 2, other));
        EXPECT_TRUE(SameMesh(first, again));
        EXPECT_EQ(!SameMesh(first, other), c.seeded);
        bool moves = false;
        // One vertex with a sway above zero is enough to make the model count as moving.
        for (const eng::ModelVertex& v : first.vertices) moves = moves || v.sway > 0.0f;
        EXPECT_EQ(moves, c.sways) << "only plants move with the current";
    }
}

// The lighting reads each face's normal, so a face wound inward shows its lit side away from the light.
TEST(ModelBuilderTest, BoxesAndTubesFaceOutward) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*build)(eng::ModelParts&);
        eng::Vector3 centre;  // every face looks away from it
    };
    // For a tube the centre is the midpoint of its two ends: from z 0.2 to z -0.1 gives 0.05.
    // Looking away from one centre is a fair test here because these shapes are convex.
    const Case cases[] = {
        {"box", [](eng::ModelParts& p) { p.Box({0.1f, -0.2f, 0.05f}, {0.3f, 0.1f, 0.2f}, eng::Vector4(1)); },
         {0.1f, -0.2f, 0.05f}},
        {"turned box",
         [](eng::ModelParts& p) { p.Box({0.0f, 0.0f, 0.0f}, {0.4f, 0.05f, 0.1f}, eng::Vector4(1), 0.7f); },
         {0.0f, 0.0f, 0.0f}},
        {"tube closed at both ends",
         [](eng::ModelParts& p) {
             p.Tube({0, -0.4f, 0}, {0, 0.4f, 0}, 0.2f, 0.1f, 6, eng::Vector4(1), 0, 0, eng::ModelParts::Ends::Both);
         },
         {0, 0, 0}},
        {"lying tube with a tip",
         [](eng::ModelParts& p) { p.Tube({-0.3f, 0.1f, 0.2f}, {0.3f, 0.1f, -0.1f}, 0.1f, 0.1f, 5, eng::Vector4(1)); },
         {0.0f, 0.1f, 0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ModelMesh mesh;
        // The parts write straight into `mesh`, which is why it can be read after the build call.
        eng::ModelParts parts{mesh};
        c.build(parts);
        ASSERT_FALSE(mesh.indices.empty());
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const eng::ModelVertex& v0 = mesh.vertices[mesh.indices[i]];
            const eng::ModelVertex& v1 = mesh.vertices[mesh.indices[i + 1]];
            const eng::ModelVertex& v2 = mesh.vertices[mesh.indices[i + 2]];
            const eng::Vector3 centroid = (v0.position + v1.position + v2.position) / 3.0f;
            // The cross product must point along the stored normal. MeshDataTest asks for the
            // opposite sign from eng::MeshData, so triangles moved from one kind of mesh to the
            // other need two of their indices swapped.
            const eng::Vector3 wound = glm::cross(v1.position - v0.position, v2.position - v0.position);
            EXPECT_GT(glm::dot(v0.normal, centroid - c.centre), 0.0f) << "triangle " << i / 3;
            EXPECT_GT(glm::dot(wound, v0.normal), 0.0f) << "triangle " << i / 3 << ": normal against its winding";
        }
    }
}

// Enclosed volume by the divergence theorem: positive when the faces of a closed model look outward.
TEST(ModelBuilderTest, SolidModelsEncloseAPositiveVolume) {
    // Facing away from one centre would not hold for shapes with hollows or several parts, so
    // these are judged by volume instead.
    for (const char* name : {"station_craft", "station_storage", "station_medkit", "station_rigs", "drilling_rig",
                             "beacon", "lamp", "radar_stem", "home_ship", "room_hatch", "deck_hatch"}) {
        SCOPED_TRACE(name);
        eng::ModelMesh mesh;
        ASSERT_TRUE(eng::BuildModelMesh(name, 1, mesh));
        double volume = 0.0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const eng::Vector3& a = mesh.vertices[mesh.indices[i]].position;
            const eng::Vector3& b = mesh.vertices[mesh.indices[i + 1]].position;
            const eng::Vector3& c = mesh.vertices[mesh.indices[i + 2]].position;
            // Adds the signed volume of the tetrahedron between the origin and the triangle. For a
            // = (1, 0, 0), b = (0, 1, 0), c = (0, 0, 1) the product is 1 and the share 1/6;
            // swapping two corners makes it -1/6. On a closed surface the shares from outside the
            // model cancel, so the position of the origin does not matter.
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
        EXPECT_GT(volume, 0.0);
    }
}

// The room is seen from inside: its floor, walls and ceiling on the box's faces must look into it, and
// together close it on all six sides.
TEST(ModelBuilderTest, TheRoomsShellLooksIntoTheRoom) {
    eng::ModelMesh mesh;
    ASSERT_TRUE(eng::BuildModelMesh("room", 0, mesh));
    // Counts triangles by axis and by side, with index 0 for the face at -0.5 and 1 for the face
    // at 0.5.
    int sides[3][2] = {};
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const eng::ModelVertex& v0 = mesh.vertices[mesh.indices[i]];
        const eng::ModelVertex& v1 = mesh.vertices[mesh.indices[i + 1]];
        const eng::ModelVertex& v2 = mesh.vertices[mesh.indices[i + 2]];
        for (int axis = 0; axis < 3; ++axis) {
            for (int side = 0; side < 2; ++side) {
                const float plane = side == 0 ? -0.5f : 0.5f;
                const auto on = [&](const eng::ModelVertex& v) { return std::abs(v.position[axis] - plane) < 1e-4f; };
                // A triangle belongs to the shell when all three corners lie on the same face of
                // the box; anything standing inside the room is passed over.
                if (!on(v0) || !on(v1) || !on(v2)) continue;
                ++sides[axis][side];
                // Looking inwards means the normal and the face's coordinate have opposite signs:
                // a floor at y = -0.5 with normal +1 gives -0.5.
                EXPECT_LT(v0.normal[axis] * plane, 0.0f) << "triangle " << i / 3 << " on axis " << axis
                                                         << " looks out of the room";
            }
        }
    }
    // Without this a missing wall would pass, since the check above runs just for triangles that
    // exist.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) EXPECT_GT(sides[axis][side], 0) << "axis " << axis << " side " << side;
}

TEST(ModelBuilderTest, AnUnknownNameBuildsNothing) {
    eng::ModelMesh mesh;
    // Fills the mesh first, so the empty lists expected below show that a failed build clears what
    // was there.
    ASSERT_TRUE(eng::BuildModelMesh("rock", 1, mesh));
    // Names must match exactly: a capital letter, a trailing space or a bare prefix is as unknown
    // as the empty name.
    for (const char* name : {"", "Rock", "station_", "station_unknown", "rock "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(eng::BuildModelMesh(name, 1, mesh));
        EXPECT_TRUE(mesh.vertices.empty());
        EXPECT_TRUE(mesh.indices.empty());
    }
}

}  // namespace
