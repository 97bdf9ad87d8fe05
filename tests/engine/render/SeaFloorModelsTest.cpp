/*
 * Builds the sea floor models by name and seed and checks the triangles: closed and wound
 * outwards, filling a unit box, repeating for one seed, and coloured and lit as expected. The
 * geometric check first welds corners that share a point, then balances the directions of the
 * edges and sums the volume of each connected part. A test of its own feeds that check a sound
 * mesh and two damaged ones. Colour is judged by share of surface area, so many tiny faces cannot
 * outweigh a few large ones. The last test takes its names from the game scene and needs that file
 * at run time.
 */
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelParts.h"
#include "engine/render/SeaFloorModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

using eng::ModelMesh;
using eng::Vector3;
using eng::Vector4;

// A failed build is reported but does not stop the caller, which then gets whatever is in the
// mesh. Callers that index into it check its size first where that matters.
ModelMesh Build(std::string_view name, int seed) {
    ModelMesh mesh;
    EXPECT_TRUE(eng::BuildModelMesh(name, seed, mesh)) << name;
    return mesh;
}

// Corners that lie on one point (each facet has its own copies, and a tube's last side meets its first a
// rounding error away) get one number.
std::vector<int> Weld(const ModelMesh& mesh) {
    // Points closer than kSame count as one. As kSame is smaller than a cell, a match can lie at
    // most one cell away on each axis, so looking at 27 cells is enough. For example x = 0.000999
    // is in cell 0 and x = 0.001001 in cell 1, yet they are 0.000002 apart and get one number.
    constexpr float kCell = 1e-3f;
    constexpr float kSame = 1e-5f;
    std::map<std::tuple<int, int, int>, std::vector<int>> cells;
    std::vector<Vector3> welded;
    std::vector<int> ids;
    for (const eng::ModelVertex& v : mesh.vertices) {
        const auto cell = [&](int axis) { return static_cast<int>(std::floor(v.position[axis] / kCell)); };
        int id = -1;
        for (int dx = -1; dx <= 1 && id < 0; ++dx)
            for (int dy = -1; dy <= 1 && id < 0; ++dy)
                for (int dz = -1; dz <= 1 && id < 0; ++dz) {
                    const auto found = cells.find({cell(0) + dx, cell(1) + dy, cell(2) + dz});
                    if (found == cells.end()) continue;
                    for (int other : found->second)
                        if (glm::length(welded[static_cast<std::size_t>(other)] - v.position) < kSame)
                            id = other;
                }
        if (id < 0) {
            // Numbers run from 0 without gaps, in order of first appearance. CheckSolids relies on
            // this when it sizes its table as the highest number plus one. Later corners are
            // compared with this first point, so a chain of near points cannot drift.
            id = static_cast<int>(welded.size());
            welded.push_back(v.position);
            cells[{cell(0), cell(1), cell(2)}].push_back(id);
        }
        // One entry for each vertex, in the same order, so a mesh index can be used directly on
        // the result.
        ids.push_back(id);
    }
    return ids;
}

// Volume of the tetrahedron between the triangle and the origin, with a sign from the winding.
// Corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives -1/6. Summed over a
// closed surface, the parts outside it cancel and the enclosed volume remains, wherever the origin
// lies.
double SignedVolume(const ModelMesh& mesh, std::size_t triangle) {
    const Vector3& a = mesh.vertices[mesh.indices[triangle * 3]].position;
    const Vector3& b = mesh.vertices[mesh.indices[triangle * 3 + 1]].position;
    const Vector3& c = mesh.vertices[mesh.indices[triangle * 3 + 2]].position;
    return glm::dot(a, glm::cross(b, c)) / 6.0;
}

// What the faces of a model make: edges met from one side only (a hole, or a face wound against its
// neighbours) and the connected parts whose enclosed volume is not positive (turned inside out).
struct Solids {
    // An unmatched edge counts twice, once for each direction, so one missing triangle in a closed
    // mesh gives 6. Compare it with 0 and do not read it as a number of holes.
    int openEdges = 0;
    int parts = 0;
    int inverted = 0;
};

// Works on welded corner numbers throughout. On raw vertices each facet has its own corners, so
// each edge would look open and each facet would be its own part.
Solids CheckSolids(const ModelMesh& mesh) {
    Solids result;
    const std::vector<int> ids = Weld(mesh);
    std::map<std::pair<int, int>, int> edges;
    const std::size_t triangles = mesh.indices.size() / 3;
    const auto corner = [&](std::size_t t, int k) {
        return ids[mesh.indices[t * 3 + static_cast<std::size_t>(k)]];
    };
    for (std::size_t t = 0; t < triangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            const int from = corner(t, k);
            const int to = corner(t, (k + 1) % 3);
            if (from == to) continue;
            // Neighbours with the same winding run along their shared edge in opposite directions,
            // so the two visits cancel to 0. A hole leaves 1 and -1; a neighbour wound the wrong
            // way leaves 2 and -2.
            ++edges[{from, to}];
            --edges[{to, from}];
        }
    }
    for (const auto& [edge, balance] : edges) result.openEdges += balance != 0;

    // The empty case is handled apart because max_element would return the end iterator, which
    // must not be read.
    std::vector<int> parent(
        ids.empty() ? 0 : static_cast<std::size_t>(*std::max_element(ids.begin(), ids.end()) + 1));
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) i = parent[static_cast<std::size_t>(i)];
        return i;
    };
    for (std::size_t t = 0; t < triangles; ++t)
        for (int k = 1; k < 3; ++k) {
            const int a = root(corner(t, k));
            const int b = root(corner(t, 0));
            // The smaller number becomes the root, so parents point downwards and following them
            // cannot loop. Solids that share even one welded corner are joined, and their volumes
            // are then added together as one part.
            if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    std::map<int, double> volumes;
    // Runs after all joins are done, since a root found earlier could still be replaced and would
    // split one part's volume over two entries.
    for (std::size_t t = 0; t < triangles; ++t) volumes[root(corner(t, 0))] += SignedVolume(mesh, t);
    result.parts = static_cast<int>(volumes.size());
    // Zero counts as inverted as well, so a flat part that encloses nothing is reported.
    for (const auto& [part, volume] : volumes) result.inverted += volume <= 0.0;
    return result;
}

// The check itself finds a missing face and a solid wound inside out next to a sound one.
TEST(SeaFloorModelsTest, TheSolidsCheckFindsAHoleAndAPartTurnedInsideOut) {
    ModelMesh mesh;
    eng::ModelParts parts{mesh};
    parts.Box(Vector3(0.0f), Vector3(0.2f), Vector4(1));
    parts.Tube(Vector3(0.3f, -0.2f, 0.0f), Vector3(0.3f, 0.2f, 0.0f), 0.1f, 0.05f, 7, Vector4(1), 0, 0,
               eng::ModelParts::Ends::Both);
    Solids sound = CheckSolids(mesh);
    EXPECT_EQ(sound.openEdges, 0);
    EXPECT_EQ(sound.parts, 2);
    EXPECT_EQ(sound.inverted, 0);

    ModelMesh holed = mesh;
    // Removes the last triangle, which leaves its three edges with one visitor each.
    holed.indices.resize(holed.indices.size() - 3);
    EXPECT_GT(CheckSolids(holed).openEdges, 0);

    ModelMesh turned = mesh;
    // The box was added first, and its 12 triangles take the first 36 indices. Swapping two
    // corners reverses each of them. As the whole box is turned, its edges still balance, and the
    // volume is what gives it away.
    for (std::size_t i = 0; i < 36; i += 3) std::swap(turned.indices[i + 1], turned.indices[i + 2]);
    const Solids inside = CheckSolids(turned);
    EXPECT_EQ(inside.openEdges, 0);
    EXPECT_EQ(inside.inverted, 1);
}

TEST(SeaFloorModelsTest, EveryFindIsBuiltOfClosedSolidsThatFillTheirBoxAndStandOnItsFloor) {
    for (std::string_view name : eng::SeaFloorModelNames()) {
        for (int seed : {1, 2, 77}) {
            SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
            const ModelMesh mesh = Build(name, seed);
            ASSERT_FALSE(mesh.indices.empty());
            const Solids solids = CheckSolids(mesh);
            EXPECT_EQ(solids.openEdges, 0) << "edges met from one side only";
            EXPECT_EQ(solids.inverted, 0) << "of " << solids.parts << " parts";
            // Starts inside out, so the first vertex sets both limits.
            Vector3 low(1e9f);
            Vector3 high(-1e9f);
            for (const eng::ModelVertex& v : mesh.vertices) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
                ASSERT_EQ(v.sway, 0.0f) << "only plants move with the current";
            }
            // The scene's size is what the player sees, so reach and triggers still match the look.
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(low[axis], -0.5f, 1e-3f) << "axis " << axis;
                EXPECT_NEAR(high[axis], 0.5f, 1e-3f) << "axis " << axis;
            }
        }
    }
}

// The table says which models are meant to respond to the seed. The others must have the same
// vertex positions for seeds 1 and 2.
TEST(SeaFloorModelsTest, SeededFindsVaryAndTheSameSeedRepeats) {
    struct Case {
        const char* name;
        bool seeded;
    };
    const Case cases[] = {
        {"ore_copper", true},   {"ore_iron", true},         {"ore_titanium", true},
        {"ore_gold", true},     {"quartz", true},           {"salt", true},
        {"salt_mound", true},   {"brain_coral", true},      {"rockfall", true},
        {"rock_pillar", true},  {"fender", false},          {"giant_clam", false},
        {"anchor", false},      {"research_medkit", false}, {"research_radar", false},
        {"locked_gate", false}, {"supply_crate", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelMesh first = Build(c.name, 1);
        const ModelMesh again = Build(c.name, 1);
        const ModelMesh other = Build(c.name, 2);
        // Has to stop the test on failure, because the loop below indexes both meshes by the first
        // one's size.
        ASSERT_EQ(first.vertices.size(), again.vertices.size());
        bool same = true;
        for (std::size_t i = 0; i < first.vertices.size(); ++i)
            same = same && first.vertices[i].position == again.vertices[i].position &&
                   first.vertices[i].color == again.vertices[i].color;
        EXPECT_TRUE(same);
        // Different vertex counts already settle the question, and the loop is then skipped, so
        // the other mesh is not read past its end.
        bool differs = first.vertices.size() != other.vertices.size();
        for (std::size_t i = 0; !differs && i < first.vertices.size(); ++i)
            differs = first.vertices[i].position != other.vertices[i].position;
        EXPECT_EQ(differs, c.seeded);
    }
    // One mesh serves all the unknown names, so it also shows that a refused name leaves the mesh
    // untouched. "ore_" and "research_" are prefixes with nothing after them, and "Quartz" shows
    // that case matters.
    ModelMesh mesh;
    for (const char* name : {"ore_", "ore_silver", "Quartz", "research_"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(eng::BuildModelMesh(name, 1, mesh));
        EXPECT_TRUE(mesh.vertices.empty());
    }
}

// The cross product's length is the area of the parallelogram on two sides, so half of it is the
// triangle. The winding makes no difference.
float Area(const ModelMesh& mesh, std::size_t triangle) {
    const Vector3& a = mesh.vertices[mesh.indices[triangle * 3]].position;
    const Vector3& b = mesh.vertices[mesh.indices[triangle * 3 + 1]].position;
    const Vector3& c = mesh.vertices[mesh.indices[triangle * 3 + 2]].position;
    return 0.5f * glm::length(glm::cross(b - a, c - a));
}

// These tests use ratios between channels where the shade may vary, so darker and lighter faces
// still pass: (0.2, 0.5, 0.45) and (0.1, 0.25, 0.225) both do.
bool GreenBlue(Vector4 c) {
    return c.g > c.r * 2.0f && c.b > c.r * 2.0f;
}
bool RustRed(Vector4 c) {
    return c.r > c.g * 1.9f && c.r > c.b * 2.5f;
}
bool BrightGrey(Vector4 c) {
    return c.r > 0.5f && c.b > 0.5f && c.b - c.r < 0.15f && c.b >= c.r;
}
// Cannot overlap with RustRed for channels up to 1: green above 0.55 would need red above 1.9 *
// 0.55 = 1.045 there.
bool Yellow(Vector4 c) {
    return c.r > 0.75f && c.g > 0.55f && c.b < c.g * 0.4f;
}
bool Cyan(Vector4 c) {
    return c.g > 0.7f && c.b > 0.7f && c.r < 0.5f;
}
bool Red(Vector4 c) {
    return c.r > 0.8f && c.g < 0.3f && c.b < 0.3f;
}

// A player tells the resources apart by their veins' colour, and finds what can be scanned or what bars the
// way by its light: the share of the surface in the colour each one is known by.
TEST(SeaFloorModelsTest, EachFindShowsTheColourAPlayerKnowsItBy) {
    struct Case {
        const char* name;
        bool (*colour)(Vector4);
        bool glowing;  // counted only on faces that give their own light
        float least;   // of the whole surface
    };
    const Case cases[] = {
        {"ore_copper", GreenBlue, false, 0.2f},    {"ore_iron", RustRed, false, 0.2f},
        {"ore_titanium", BrightGrey, false, 0.2f}, {"ore_gold", Yellow, false, 0.2f},
        {"research_medkit", Cyan, true, 0.15f},    {"research_radar", Cyan, true, 0.15f},
        {"locked_gate", Red, true, 0.0005f},
    };
    for (const Case& c : cases) {
        for (int seed : {1, 5, 9}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            const ModelMesh mesh = Build(c.name, seed);
            float total = 0.0f;
            float shown = 0.0f;
            for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
                // The first corner's colour and glow stand for the whole face.
                const eng::ModelVertex& v = mesh.vertices[mesh.indices[t * 3]];
                total += Area(mesh, t);
                if (c.colour(v.color) && (!c.glowing || v.glow >= 1.0f)) shown += Area(mesh, t);
            }
            // The limits are fractions of the whole surface: 0.2 is a fifth of it, while the
            // gate's 0.0005 asks for just a twentieth of a percent.
            EXPECT_GE(shown / total, c.least);
            // No other metal's colour passes for this one's.
            if (!c.glowing) {
                for (const Case& other : cases) {
                    // Skips the model's own colour by comparing function pointers, and skips the
                    // glowing kinds, whose colours are not meant to tell metals apart.
                    if (other.glowing || other.colour == c.colour) continue;
                    float mistaken = 0.0f;
                    for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t)
                        if (other.colour(mesh.vertices[mesh.indices[t * 3]].color)) mistaken += Area(mesh, t);
                    EXPECT_LT(mistaken / total, 0.02f) << "looks like " << other.name;
                }
            }
        }
    }
}

// The scan mark floats over a research point's find: its highest faces glow.
TEST(SeaFloorModelsTest, AResearchPointsMarkGlowsOverIt) {
    for (const char* name : {"research_medkit", "research_radar"}) {
        SCOPED_TRACE(name);
        const ModelMesh mesh = Build(name, 1);
        // Height alone picks the vertex, and among equal heights the first one in the mesh is
        // taken.
        const auto top =
            std::max_element(mesh.vertices.begin(), mesh.vertices.end(),
                             [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
        EXPECT_EQ(top->glow, 1.0f);
        EXPECT_TRUE(Cyan(top->color));
        // And the find under it is lit as any object, not a lamp.
        const auto bottom =
            std::min_element(mesh.vertices.begin(), mesh.vertices.end(),
                             [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
        EXPECT_LT(bottom->glow, 1.0f);
    }
}

// A model name the builder does not know draws as a plain box in the game: every name the scene gives builds.
TEST(SeaFloorModelsTest, EveryModelTheGameSceneNamesBuilds) {
    // The source folder comes from a macro that the build must define as a string literal, since
    // it is joined to the path at compile time.
    std::ifstream file(UNDERSEA_SOURCE_DIR "/content/scenes/Game.json", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const std::string scene = text.str();
    // Searches the raw text instead of parsing it, so it depends on exactly one space after the
    // colon. Other spacing would find no names and leave nothing to build; the check for four
    // known names below guards against that.
    const std::regex field("\"_model\": \"([^\"]*)\"");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(scene.begin(), scene.end(), field); it != std::sregex_iterator();
         ++it)
        names.insert((*it)[1].str());
    for (const char* name : {"ore_copper", "quartz", "research_medkit", "locked_gate"})
        EXPECT_TRUE(names.count(name)) << name << " is not in the scene";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ModelMesh mesh;
        EXPECT_TRUE(eng::BuildModelMesh(name, 1, mesh));
    }
}

}  // namespace
