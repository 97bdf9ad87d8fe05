/*
 * Builds generated models by name as coloured triangles. BuildModelMesh clears the mesh, offers
 * the name to the production, room and sea floor builders and then tries the ones here, which
 * write through a ModelParts bound to the mesh. The seeded builders take their choices from one
 * Random made of the seed and a constant per model, so the order of draws is part of the shape:
 * adding or moving one changes what follows for existing seeds. MeshRenderer's bounding radius
 * counts on models fitting the unit box, which is why several builders end by scaling or clamping
 * their points.
 */
#include "engine/render/ModelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "engine/render/ModelParts.h"
#include "engine/render/ProductionModels.h"
#include "engine/render/RoomModels.h"
#include "engine/render/SeaFloorModels.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Random = ModelRandom;

// Smooth value noise on the sphere of directions, so neighbouring facets of a rock lean together.
float DirectionNoise(Vector3 d, const std::array<Vector4, 6>& waves) {
    float sum = 0.0f;
    // A wave holds a direction times its frequency in xyz and a phase in w. The mean of the sines
    // stays between -1 and 1.
    for (const Vector4& wave : waves) sum += std::sin(glm::dot(d, Vector3(wave)) + wave.w);
    return sum / static_cast<float>(waves.size());
}

void BuildRock(int seed, ModelMesh& mesh) {
    Random random(seed, 0x0A11);
    // An icosahedron split twice: 320 faces.
    ModelSphere sphere = Icosphere(2);
    std::vector<Vector3>& points = sphere.points;
    const std::vector<std::array<int, 3>>& faces = sphere.faces;
    std::array<Vector4, 6> waves;
    for (Vector4& wave : waves) {
        // The direction is made unit length first, so the factor of 1.5 to 4.5 alone sets how
        // quickly the wave varies over the rock. The phase spans about a full turn.
        const Vector3 d = glm::normalize(Vector3(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)));
        wave = Vector4(d * random.Range(1.5f, 4.5f), random.Range(0.0f, 6.3f));
    }
    // The y factor runs lower than those of x and z, which makes most rocks wider than tall.
    const Vector3 stretch(random.Range(0.8f, 1.2f), random.Range(0.55f, 0.85f), random.Range(0.8f, 1.2f));
    Vector3 low(1e9f);
    Vector3 high(-1e9f);
    for (Vector3& p : points) {
        // The factor stays between 0.68 and 1.32, so a point moves in or out along its direction
        // but can't pass through the centre.
        const float bump = 1.0f + 0.32f * DirectionNoise(p, waves);
        p = p * bump * stretch;
        // A flat underside sits on the sea floor.
        p.y = std::max(p.y, -0.35f);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const Vector3 centre = (low + high) * 0.5f;
    // Dividing all axes by the longest side keeps the proportions: a rock of 2 by 1 by 1.8 becomes
    // 1 by 0.5 by 0.9. The low and high bounds are taken after the underside is flattened, so the
    // centring allows for it.
    const float extent = std::max(high.x - low.x, std::max(high.y - low.y, high.z - low.z));
    const std::array<Vector4, 4> palette = {Vector4(0.46f, 0.43f, 0.40f, 1), Vector4(0.38f, 0.38f, 0.40f, 1),
                                            Vector4(0.50f, 0.44f, 0.36f, 1), Vector4(0.34f, 0.36f, 0.34f, 1)};
    const Vector4 base = palette[static_cast<std::size_t>(random.Below(4))];
    ModelParts build{mesh};
    for (const auto& f : faces) {
        const Vector3 a = (points[static_cast<std::size_t>(f[0])] - centre) / extent;
        const Vector3 b = (points[static_cast<std::size_t>(f[1])] - centre) / extent;
        const Vector3 c = (points[static_cast<std::size_t>(f[2])] - centre) / extent;
        // This normal only serves the algae test. The test takes its absolute y, so it works for
        // either winding, and the height sum tells top from bottom: above 0.3 means the corners
        // average more than 0.1 above the centre.
        const Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
        Vector4 color = Shade(base, random.Range(0.85f, 1.12f));
        // Algae on the faces that look up.
        if (std::abs(normal.y) > 0.75f && (a.y + b.y + c.y) > 0.3f)
            color = glm::mix(color, Vector4(0.28f, 0.42f, 0.24f, 1.0f), 0.55f);
        build.Triangle(a, b, c, color);
    }
}

// Both coral builders pick an entry with Below(5), so that number has to change along with the
// size of this array.
const std::array<Vector4, 5> kCoralColours = {Vector4(0.95f, 0.38f, 0.55f, 1), Vector4(0.98f, 0.55f, 0.22f, 1),
                                              Vector4(0.62f, 0.32f, 0.82f, 1), Vector4(0.92f, 0.28f, 0.30f, 1),
                                              Vector4(0.98f, 0.78f, 0.35f, 1)};

// Draws one segment and recurses from its tip with shorter, thinner children until depth reaches
// 0. A stem started at depth 3 has four levels of two or three children a fork, so between 1 + 2 +
// 4 + 8 = 15 and 1 + 3 + 9 + 27 = 40 segments, plus the tips; raising the depth multiplies the
// triangles quickly.
void Branch(ModelParts& build, Random& random, Vector3 from, Vector3 direction, float length, float radius,
            int depth, Vector4 color) {
    const Vector3 to = from + direction * length;
    // The shade climbs from 0.8 at depth 3 to 1.1 at depth 0, so the coral brightens towards its
    // ends.
    build.Tube(from, to, radius, radius * 0.7f, 5, Shade(color, 0.8f + 0.1f * static_cast<float>(3 - depth)));
    if (depth == 0) {
        // An end radius of 0 closes the last segment with a pointed, still brighter tip.
        build.Tube(to, to + direction * radius * 2.0f, radius * 0.9f, 0.0f, 5, Shade(color, 1.25f));
        return;
    }
    const int children = 2 + random.Below(2);
    for (int i = 0; i < children; ++i) {
        const float yaw = random.Range(0.0f, 2.0f * kPi);
        const float tilt = random.Range(0.35f, 0.8f);
        Vector3 next = glm::normalize(direction + Vector3(std::cos(yaw), 0.0f, std::sin(yaw)) * tilt);
        // Keeps growth heading upwards however far the tilts add up. Raising y changes the length,
        // hence the second normalise below.
        next.y = std::max(next.y, 0.25f);
        // The child starts at 0.7 of the radius, the same as the far end of the tube above, so the
        // joint has no step.
        Branch(build, random, to, glm::normalize(next), length * random.Range(0.6f, 0.8f), radius * 0.7f, depth - 1,
               color);
    }
}

void BuildCoralBranch(int seed, ModelMesh& mesh) {
    Random random(seed, 0xC0A1);
    ModelParts build{mesh};
    const Vector4 color = kCoralColours[static_cast<std::size_t>(random.Below(5))];
    const int stems = 2 + random.Below(3);
    for (int i = 0; i < stems; ++i) {
        const Vector3 root(random.Range(-0.1f, 0.1f), -0.5f, random.Range(-0.1f, 0.1f));
        const Vector3 up = glm::normalize(Vector3(random.Range(-0.4f, 0.4f), 1.0f, random.Range(-0.4f, 0.4f)));
        Branch(build, random, root, up, 0.3f, 0.05f, 3, color);
    }
    // Fit the grown branches into the unit box.
    Vector3 low(1e9f);
    Vector3 high(-1e9f);
    for (const ModelVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    const Vector3 centre = (low + high) * 0.5f;
    // One divisor for all three axes keeps the tubes round; scaling each axis by itself would
    // flatten them.
    const float extent = std::max(high.x - low.x, std::max(high.y - low.y, high.z - low.z));
    for (ModelVertex& v : mesh.vertices) v.position = (v.position - centre) / extent;
}

// A flat lattice of branches in the XY plane, seen from both sides.
void BuildCoralFan(int seed, ModelMesh& mesh) {
    Random random(seed, 0xFA17);
    ModelParts build{mesh};
    const Vector4 color = kCoralColours[static_cast<std::size_t>(random.Below(5))];
    const float thickness = 0.02f;
    // A std::function because the lambda has to call itself by name. Angles are measured from
    // straight up, so sine gives x and cosine gives y.
    const std::function<void(Vector2, float, float, int)> grow = [&](Vector2 from, float angle, float length,
                                                                        int depth) {
        const Vector2 to = from + Vector2(std::sin(angle), std::cos(angle)) * length;
        // The segment's direction turned by a quarter: one going straight up gets the side (0.02,
        // 0), which makes the quad 0.04 wide at its base.
        const Vector2 side = glm::normalize(Vector2(to.y - from.y, from.x - to.x)) * thickness;
        // Quads lying in exactly one plane would fight over depth where they cross; a small offset
        // for each segment sets them apart.
        const float zf = random.Range(-0.03f, 0.03f);
        const Vector4 shade = Shade(color, 0.8f + 0.08f * static_cast<float>(4 - depth));
        build.Quad(Vector3(from - side, zf), Vector3(from + side, zf), Vector3(to + side * 0.8f, zf),
                   Vector3(to - side * 0.8f, zf), shade);
        if (depth == 0) return;
        // Two children at each fork and five levels from depth 4 make 1 + 2 + 4 + 8 + 16 = 31
        // quads for each main branch.
        grow(to, angle - random.Range(0.2f, 0.5f), length * 0.8f, depth - 1);
        grow(to, angle + random.Range(0.2f, 0.5f), length * 0.8f, depth - 1);
    };
    // Depth 0 draws the trunk alone, from y = -0.5 to -0.38. The three main branches below start
    // at its tip, at angles of -0.5, 0 and 0.5.
    grow(Vector2(0.0f, -0.5f), 0.0f, 0.12f, 0);
    for (int i = 0; i < 3; ++i) grow(Vector2(0.0f, -0.38f), (static_cast<float>(i) - 1.0f) * 0.5f, 0.12f, 4);
    // A web between the branches: a few translucent-looking panels in a lighter tone.
    for (int i = 0; i < 10; ++i) {
        const float a0 = random.Range(-1.0f, 1.0f);
        const float r0 = random.Range(0.15f, 0.45f);
        // The panels are placed round the same point the main branches grow from, so the web stays
        // within the fan.
        const Vector2 c(std::sin(a0) * r0, -0.38f + std::cos(a0) * r0);
        const float s = random.Range(0.04f, 0.08f);
        build.Triangle(Vector3(c.x - s, c.y - s, 0), Vector3(c.x + s, c.y - s, 0), Vector3(c.x, c.y + s, 0),
                       Shade(color, 1.2f));
    }
    for (ModelVertex& v : mesh.vertices) {
        v.position.x = std::clamp(v.position.x, -0.5f, 0.5f);
        v.position.y = std::clamp(v.position.y, -0.5f, 0.5f);
        // Sway is 0 at the bottom edge and 0.3 at the top. It is set after the clamp, so it can't
        // leave that range.
        v.sway = (v.position.y + 0.5f) * 0.3f;
    }
}

// Ribbons that rise from the root and sway more the higher they reach.
void BuildRibbons(int seed, ModelMesh& mesh, int count, float width, std::uint32_t salt, Vector4 low,
                  Vector4 high) {
    // Kelp and seagrass pass different salts, so their random streams are not started alike for
    // the same seed.
    Random random(seed, salt);
    ModelParts build{mesh};
    constexpr int kSegments = 10;
    for (int r = 0; r < count; ++r) {
        const Vector3 root(random.Range(-0.25f, 0.25f), -0.5f, random.Range(-0.25f, 0.25f));
        const float height = random.Range(0.6f, 1.0f);
        float twist = random.Range(0.0f, kPi);
        const float twistRate = random.Range(-0.5f, 0.5f);
        const Vector2 lean(random.Range(-0.15f, 0.15f), random.Range(-0.15f, 0.15f));
        for (int s = 0; s < kSegments; ++s) {
            const float t0 = static_cast<float>(s) / kSegments;
            const float t1 = static_cast<float>(s + 1) / kSegments;
            // The lean grows with the square of t while the height grows evenly, so a ribbon
            // leaves the ground upright and bends higher up: at half its height it has a quarter
            // of its lean.
            const auto at = [&](float t) {
                return root + Vector3(lean.x * t * t, height * t, lean.y * t * t);
            };
            const auto across = [&](float t) {
                // With a rate of at most 0.5 either way, a blade turns by no more than 3 radians
                // from root to tip.
                const float angle = twist + twistRate * t * 6.0f;
                // Blades widen in the middle and end in a point.
                const float w = width * std::sin(std::min(1.0f, t * 1.2f + 0.05f) * kPi) + width * 0.15f;
                // This is half the breadth, applied to both sides of the centre line. It starts at
                // about 0.31 of width, peaks at 1.15 near t = 0.375 and stays at about 0.15 from t
                // = 0.79 on, where the min holds the sine at pi.
                return Vector3(std::cos(angle), 0.0f, std::sin(angle)) * w;
            };
            const Vector3 a = at(t0) - across(t0);
            const Vector3 b = at(t0) + across(t0);
            const Vector3 c = at(t1) + across(t1);
            const Vector3 d = at(t1) - across(t1);
            const Vector4 color = glm::mix(low, high, t0) * random.Range(0.9f, 1.1f);
            // Sway weights grow with the square of the height, from 0 at the root to 1 at the tip.
            // Vertices at the same t get the same weight, so neighbouring segments move together
            // and the blade doesn't tear.
            const float w0 = t0 * t0;
            const float w1 = t1 * t1;
            // The random brightness above scaled alpha as well, so alpha is set back to 1 here.
            build.Triangle(a, b, c, Vector4(Vector3(color), 1.0f), w0, w0, w1);
            build.Triangle(a, c, d, Vector4(Vector3(color), 1.0f), w0, w1, w1);
        }
        twist += 0.0f;
    }
    // Root offset and lean together reach 0.4 from the axis, which leaves 0.1 for half the
    // breadth. Kelp needs 1.15 * 0.07 = 0.08; a much wider ribbon would be flattened against the
    // box.
    for (ModelVertex& v : mesh.vertices) v.position = glm::clamp(v.position, Vector3(-0.5f), Vector3(0.5f));
}

void BuildWreck(int seed, ModelMesh& mesh) {
    Random random(seed, 0x3EC4);
    ModelParts build{mesh};
    const Vector4 rust(0.45f, 0.27f, 0.17f, 1.0f);
    const Vector4 dark(0.25f, 0.22f, 0.20f, 1.0f);
    constexpr int kRibs = 9;
    constexpr int kSides = 7;
    // A U-shaped hull along Z, its plates missing here and there, broken off at a slant.
    for (int i = 0; i < kRibs; ++i) {
        // Nine bays of 0.1 each run from z = -0.45 to 0.45.
        const float z0 = -0.45f + 0.9f * static_cast<float>(i) / kRibs;
        const float z1 = -0.45f + 0.9f * static_cast<float>(i + 1) / kRibs;
        // The hull keeps its full section in the middle and narrows towards both ends: the factor
        // is 1 at z = 0 and about 0.64 at z = 0.45.
        const float taper0 = 1.0f - std::pow(std::abs(z0) * 2.0f, 3.0f) * 0.5f;
        const float taper1 = 1.0f - std::pow(std::abs(z1) * 2.0f, 3.0f) * 0.5f;
        for (int s = 0; s < kSides; ++s) {
            const float a0 = kPi * static_cast<float>(s) / kSides;
            const float a1 = kPi * static_cast<float>(s + 1) / kSides;
            // The upper plates of the broken end are gone.
            const bool broken = i > kRibs - 4 && (s < 2 || s > kSides - 3) && random.Unit() < 0.7f;
            // In the last three bays the two plates next to each rim (s of 0, 1, 5 and 6) face the
            // 0.7 test first; the others only meet the 0.12 one. Short-circuiting means a number
            // is drawn only when its test is reached, so reordering these conditions gives
            // existing seeds another wreck.
            if (broken || random.Unit() < 0.12f) continue;
            // Angles from 0 to pi go from one rim at y = 0.1 down through the keel at y = -0.25
            // and up to the other rim, leaving the top open.
            const auto p = [](float angle, float z, float taper) {
                return Vector3(-std::cos(angle) * 0.3f * taper, -std::sin(angle) * 0.35f * taper + 0.1f, z);
            };
            build.Quad(p(a0, z0, taper0), p(a1, z0, taper0), p(a1, z1, taper1), p(a0, z1, taper1),
                       Shade(rust, random.Range(0.7f, 1.15f)));
        }
        // A rib at each frame.
        for (int s = 0; s < kSides; ++s) {
            const float a0 = kPi * static_cast<float>(s) / kSides;
            const float a1 = kPi * static_cast<float>(s + 1) / kSides;
            // The ribs use 0.28 and 0.33 against the plates' 0.3 and 0.35, so they sit just inside
            // the hull. They are drawn whether or not a plate is missing, and show through the
            // gaps.
            const Vector3 from(-std::cos(a0) * 0.28f * taper0, -std::sin(a0) * 0.33f * taper0 + 0.1f, z0);
            const Vector3 to(-std::cos(a1) * 0.28f * taper0, -std::sin(a1) * 0.33f * taper0 + 0.1f, z0);
            build.Tube(from, to, 0.012f, 0.012f, 4, dark, 0.0f, 0.0f, ModelParts::Ends::Open);
        }
    }
    // A deck beam, a fallen mast and a cabin block.
    build.Box(Vector3(0.0f, 0.12f, -0.2f), Vector3(0.26f, 0.015f, 0.22f), Shade(rust, 0.8f));
    build.Box(Vector3(0.05f, 0.2f, -0.28f), Vector3(0.12f, 0.08f, 0.1f), Shade(rust, 0.9f), random.Range(-0.2f, 0.2f));
    build.Tube(Vector3(0.0f, 0.15f, -0.05f), Vector3(random.Range(0.3f, 0.45f), -0.3f, random.Range(0.2f, 0.4f)),
               0.02f, 0.015f, 5, dark);
}

// A marker buoy: a squat float in signal orange with a white band, a mast and a light that glows on top.
void BuildBeacon(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 orange(0.95f, 0.42f, 0.12f, 1.0f);
    const Vector4 band(0.92f, 0.92f, 0.88f, 1.0f);
    const Vector4 metal(0.35f, 0.38f, 0.42f, 1.0f);
    // Each of the four float tubes starts at the height and radius where the one below ends, so
    // the outline has no steps; a change to one end has to be made to its neighbour as well.
    build.Tube(Vector3(0.0f, -0.5f, 0.0f), Vector3(0.0f, -0.38f, 0.0f), 0.18f, 0.3f, 8, metal);
    build.Tube(Vector3(0.0f, -0.38f, 0.0f), Vector3(0.0f, -0.12f, 0.0f), 0.3f, 0.3f, 8, orange);
    build.Tube(Vector3(0.0f, -0.12f, 0.0f), Vector3(0.0f, -0.04f, 0.0f), 0.3f, 0.28f, 8, band);
    build.Tube(Vector3(0.0f, -0.04f, 0.0f), Vector3(0.0f, 0.08f, 0.0f), 0.28f, 0.12f, 8, orange);
    build.Tube(Vector3(0.0f, 0.08f, 0.0f), Vector3(0.0f, 0.32f, 0.0f), 0.035f, 0.035f, 5, metal);
    build.Box(Vector3(0.0f, 0.4f, 0.0f), Vector3(0.09f, 0.1f, 0.09f), Vector4(1.0f, 0.9f, 0.45f, 1.0f), 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        // Three blocks a third of a turn apart, 0.36 from the axis and so centred outside the
        // float's 0.3 radius, each turned by its own yaw.
        const float yaw = 2.0f * kPi * static_cast<float>(i) / 3.0f;
        build.Box(Vector3(0.36f * std::sin(yaw), -0.3f, 0.36f * std::cos(yaw)), Vector3(0.03f, 0.08f, 0.1f), metal,
                  yaw);
    }
}

// The radar's disk, lit from inside so that it reads at any depth: a dark face with glowing range rings,
// a cross and a bright tick where north is.
void BuildRadarDisk(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 face(0.05f, 0.16f, 0.2f, 1.0f);
    const Vector4 line(0.35f, 0.95f, 0.85f, 1.0f);
    constexpr int sides = 32;
    // Index 0 points along +Z, where the north tick sits, and index 8 along +X. Index 32 comes
    // round to the start again, so the loop can use i + 1 without wrapping.
    const auto at = [](float radius, int i, float y) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        return Vector3(radius * std::sin(t), y, radius * std::cos(t));
    };
    for (int i = 0; i < sides; ++i) {
        // The layers lie at slightly different heights, the face at -0.02, the rings at -0.015 and
        // the tick at -0.01, so the lines aren't lost to depth fighting with the face.
        build.Triangle(Vector3(0.0f, -0.02f, 0.0f), at(0.5f, i + 1, -0.02f), at(0.5f, i, -0.02f), face, 0, 0, 0, 0.6f);
        build.Quad(at(0.5f, i, -0.04f), at(0.5f, i + 1, -0.04f), at(0.5f, i + 1, -0.02f), at(0.5f, i, -0.02f),
                   Shade(face, 0.7f), 0.6f);
        for (float radius : {0.47f, 0.25f})
            build.Quad(at(radius - 0.012f, i, -0.015f), at(radius - 0.012f, i + 1, -0.015f), at(radius, i + 1, -0.015f),
                       at(radius, i, -0.015f), line, 1.0f);
    }
    build.Box(Vector3(0.0f, -0.015f, 0.0f), Vector3(0.47f, 0.002f, 0.004f), line, 0.0f, 1.0f);
    build.Box(Vector3(0.0f, -0.015f, 0.0f), Vector3(0.004f, 0.002f, 0.47f), line, 0.0f, 1.0f);
    build.Triangle(Vector3(-0.05f, -0.01f, 0.4f), Vector3(0.0f, -0.01f, 0.5f), Vector3(0.05f, -0.01f, 0.4f),
                   Vector4(1.0f, 0.85f, 0.3f, 1.0f), 0, 0, 0, 1.0f);
}

// A radar mark's head: a small glowing gem that its trackable's colour tints.
void BuildRadarMark(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const Vector3 top(0.0f, 0.5f, 0.0f), bottom(0.0f, -0.5f, 0.0f);
    const Vector3 ring[4] = {{0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = ring[i], b = ring[(i + 1) % 4];
        // Swapping a and b between the upper and lower half keeps the cross products of both
        // pointing outwards. The lower half is a little darker, so the gem still shows some form.
        build.Triangle(top, b, a, Shade(white, 1.0f), 0, 0, 0, 1.0f);
        build.Triangle(bottom, a, b, Shade(white, 0.8f), 0, 0, 0, 1.0f);
    }
}

// A stem or a foot of a mark: a glowing box.
void BuildRadarStem(ModelMesh& mesh) {
    ModelParts build{mesh};
    build.Box(Vector3(0.0f), Vector3(0.5f), Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
}

}  // namespace

// The list is joined once, on the first call, and the reference stays good afterwards. A name
// added here also needs a builder: one that the chain in BuildModelMesh doesn't know, such as
// "ship", has to be accepted by one of the three builders called before it.
const std::vector<std::string_view>& ModelNames() {
    static const std::vector<std::string_view> names = {
        "rock",      "coral_branch", "coral_fan",     "kelp",          "seagrass",        "wreck",         "ship",
        "home_ship", "room",         "station_craft", "station_storage", "station_medkit", "station_rigs", "lamp",
        "room_hatch", "deck_hatch", "drilling_rig", "rig_site", "beacon", "radar_disk", "radar_mark", "radar_stem"};
    // The sea floor's finds come from their own file.
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> joined = names;
        joined.insert(joined.end(), SeaFloorModelNames().begin(), SeaFloorModelNames().end());
        return joined;
    }();
    return all;
}

// Returns false for a name that no builder accepts. The seed reaches the sea floor builder and the
// rock, coral, ribbon and wreck ones; other models are the same for any seed. A name accepted by
// an earlier builder never gets to the chain below, so a new name must not clash with theirs.
bool BuildModelMesh(std::string_view name, int seed, ModelMesh& mesh) {
    mesh.Clear();
    if (BuildProductionModel(name, mesh)) return true;
    if (BuildRoomModel(name, mesh)) return true;
    if (BuildSeaFloorModel(name, seed, mesh)) return true;
    if (name == "rock") {
        BuildRock(seed, mesh);
    } else if (name == "coral_branch") {
        BuildCoralBranch(seed, mesh);
    } else if (name == "coral_fan") {
        BuildCoralFan(seed, mesh);
    } else if (name == "kelp") {
        // Kelp is a few broad ribbons, seagrass many narrow ones. At 20 triangles a ribbon that
        // makes 100 and 280.
        BuildRibbons(seed, mesh, 5, 0.07f, 0x6E1F, Vector4(0.22f, 0.32f, 0.10f, 1), Vector4(0.55f, 0.62f, 0.22f, 1));
    } else if (name == "seagrass") {
        BuildRibbons(seed, mesh, 14, 0.025f, 0x5EA9, Vector4(0.20f, 0.40f, 0.18f, 1), Vector4(0.45f, 0.70f, 0.32f, 1));
    } else if (name == "wreck") {
        BuildWreck(seed, mesh);
    } else if (name == "beacon") {
        BuildBeacon(mesh);
    } else if (name == "radar_disk") {
        BuildRadarDisk(mesh);
    } else if (name == "radar_mark") {
        BuildRadarMark(mesh);
    } else if (name == "radar_stem") {
        BuildRadarStem(mesh);
    } else {
        return false;
    }
    return true;
}

}  // namespace eng
