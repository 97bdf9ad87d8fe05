#include "engine/render/ModelBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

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
        ASSERT_GE(mesh.indices.size(), 12u);
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        for (const eng::ModelVertex& v : mesh.vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_TRUE(std::isfinite(v.position[axis]));
                ASSERT_LE(std::abs(v.position[axis]), 0.5f + 1e-4f) << "axis " << axis;
            }
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            ASSERT_GE(v.sway, 0.0f);
            ASSERT_LE(v.sway, 1.0f);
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
        for (const eng::ModelVertex& v : first.vertices) moves = moves || v.sway > 0.0f;
        EXPECT_EQ(moves, c.sways) << "only plants move with the current";
    }
}

TEST(ModelBuilderTest, AnUnknownNameBuildsNothing) {
    eng::ModelMesh mesh;
    ASSERT_TRUE(eng::BuildModelMesh("rock", 1, mesh));
    for (const char* name : {"", "Rock", "station_", "station_unknown", "rock "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(eng::BuildModelMesh(name, 1, mesh));
        EXPECT_TRUE(mesh.vertices.empty());
        EXPECT_TRUE(mesh.indices.empty());
    }
}

}  // namespace
