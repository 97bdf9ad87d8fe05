#include "engine/render/RoomModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/render/ModelParts.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The sizes the game scene draws these models at: each is built in metres about its object's position and
// then fitted to the unit box, so a bolt stays round however the box is stretched.
const Vector3 kRoomSize(12.0f, 3.6f, 12.0f);
const Vector3 kLampSize(2.0f, 0.8f, 2.0f);
const Vector3 kBenchSize(1.5f, 2.0f, 1.0f);
const Vector3 kChestSize(1.5f, 1.0f, 1.0f);
const Vector3 kCabinetSize(1.0f, 2.0f, 1.0f);
const Vector3 kConsoleSize(1.5f, 2.0f, 1.0f);
const Vector3 kRoomHatchSize(2.6f, 2.5f, 2.3f);
const Vector3 kDeckHatchSize(2.2f, 0.6f, 2.2f);

// The home's palette: painted steel, warm cream panels, the hull's orange-red as the accent, brass fittings.
const Vector4 kSteel(0.58f, 0.62f, 0.66f, 1.0f);
const Vector4 kDarkSteel(0.24f, 0.26f, 0.29f, 1.0f);
const Vector4 kRibSteel(0.40f, 0.47f, 0.53f, 1.0f);
const Vector4 kCream(0.86f, 0.80f, 0.68f, 1.0f);
const Vector4 kTeal(0.20f, 0.40f, 0.44f, 1.0f);
const Vector4 kHull(0.80f, 0.32f, 0.16f, 1.0f);
const Vector4 kBrass(0.80f, 0.62f, 0.30f, 1.0f);
const Vector4 kWood(0.60f, 0.40f, 0.22f, 1.0f);
const Vector4 kValveRed(0.78f, 0.16f, 0.12f, 1.0f);
const Vector4 kHazard(0.96f, 0.74f, 0.16f, 1.0f);
const Vector4 kBlack(0.08f, 0.08f, 0.09f, 1.0f);
const Vector4 kWarmLight(1.0f, 0.90f, 0.66f, 1.0f);
const Vector4 kStatusGreen(0.35f, 1.0f, 0.50f, 1.0f);
const Vector4 kScreen(0.08f, 0.26f, 0.36f, 1.0f);
const Vector4 kScreenLine(0.30f, 0.90f, 0.95f, 1.0f);
const Vector4 kSeaHigh(0.34f, 0.70f, 0.80f, 1.0f);
const Vector4 kSeaLow(0.04f, 0.20f, 0.36f, 1.0f);

using Random = ModelRandom;

// The shared parts plus the few shapes the fittings need: blocks along any axes, discs, rings and
// triangles with a colour at each corner for the sea behind the glass.
struct Kit {
    ModelParts parts;

    void Box(Vector3 centre, Vector3 half, Vector4 color, float yaw = 0.0f, float glow = 0.0f) {
        parts.Box(centre, half, color, yaw, glow);
    }
    void Tube(Vector3 a, Vector3 b, float radiusA, float radiusB, int sides, Vector4 color,
              ModelParts::Ends ends = ModelParts::Ends::Both, float glow = 0.0f) {
        parts.Tube(a, b, radiusA, radiusB, sides, color, 0.0f, 0.0f, ends, glow);
    }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector4 color, float glow = 0.0f) {
        parts.Quad(a, b, c, d, color, glow);
    }
    // A block round `centre` along three half axes; the third is turned so that the faces look outward.
    void Block(Vector3 centre, Vector3 x, Vector3 y, Vector3 z, Vector4 color, float glow = 0.0f) {
        if (glm::dot(glm::cross(x, y), z) < 0.0f) z = -z;
        const auto corner = [&](float a, float b, float c) { return centre + x * a + y * b + z * c; };
        const Vector3 v[8] = {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1),
                              corner(-1, -1, 1),  corner(1, -1, 1),  corner(1, 1, 1),  corner(-1, 1, 1)};
        parts.Hexahedron(v, color, glow);
    }
    // A bar of the given half width and half thickness from a to b; `up` picks which way its flat side looks.
    void Bar(Vector3 a, Vector3 b, float halfWidth, float halfThickness, Vector3 up, Vector4 color,
             float glow = 0.0f) {
        const Vector3 along = (b - a) * 0.5f;
        const Vector3 side = glm::normalize(glm::cross(along, up)) * halfWidth;
        const Vector3 out = glm::normalize(glm::cross(side, along)) * halfThickness;
        Block((a + b) * 0.5f, side, out, along, color, glow);
    }
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector4 ca, Vector4 cb, Vector4 cc, float glow) {
        Vector3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (length < 1e-9f) return;
        normal /= length;
        ModelMesh& mesh = parts.mesh;
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({a, normal, ca, 0.0f, glow});
        mesh.vertices.push_back({b, normal, cb, 0.0f, glow});
        mesh.vertices.push_back({c, normal, cc, 0.0f, glow});
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
    }
    // Two axes across `normal`, u x w along it, so a fan from u towards w looks along the normal.
    static void Across(Vector3 normal, Vector3& u, Vector3& w) {
        const Vector3 helper = std::abs(normal.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        u = glm::normalize(glm::cross(helper, normal));
        w = glm::cross(normal, u);
    }
    void Disc(Vector3 centre, Vector3 normal, float radius, int sides, Vector4 color, float glow = 0.0f) {
        Vector3 u, w;
        Across(normal, u, w);
        for (int i = 0; i < sides; ++i) {
            const float t0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            const float t1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
            parts.Triangle(centre, centre + (u * std::cos(t0) + w * std::sin(t0)) * radius,
                           centre + (u * std::cos(t1) + w * std::sin(t1)) * radius, color, 0, 0, 0, glow);
        }
    }
    // A flat ring facing `normal`, from `inner` to `outer` radius, every other piece in `second` when given.
    void Annulus(Vector3 centre, Vector3 normal, float inner, float outer, int sides, Vector4 color,
                 Vector4 second, float glow = 0.0f) {
        Vector3 u, w;
        Across(normal, u, w);
        for (int i = 0; i < sides; ++i) {
            const float t0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            const float t1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
            const Vector3 d0 = u * std::cos(t0) + w * std::sin(t0);
            const Vector3 d1 = u * std::cos(t1) + w * std::sin(t1);
            Quad(centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, centre + d1 * inner,
                 i % 2 == 0 ? color : second, glow);
        }
    }
    // A wheel's rim or a life ring: straight pieces round `normal`.
    void Ring(Vector3 centre, Vector3 normal, float radius, float thickness, int sides, Vector4 color,
              Vector4 second) {
        Vector3 u, w;
        Across(normal, u, w);
        for (int i = 0; i < sides; ++i) {
            const float t0 = 2.0f * kPi * (static_cast<float>(i) - 0.1f) / static_cast<float>(sides);
            const float t1 = 2.0f * kPi * (static_cast<float>(i + 1) + 0.1f) / static_cast<float>(sides);
            Tube(centre + (u * std::cos(t0) + w * std::sin(t0)) * radius,
                 centre + (u * std::cos(t1) + w * std::sin(t1)) * radius, thickness, thickness, 6,
                 i % 2 == 0 ? color : second, ModelParts::Ends::Both);
        }
    }
    // A hand wheel: rim, spokes and hub, looking along `normal`.
    void Wheel(Vector3 centre, Vector3 normal, float radius, Vector4 color) {
        Vector3 u, w;
        Across(normal, u, w);
        Ring(centre, normal, radius, radius * 0.1f, 12, color, Shade(color, 0.85f));
        for (int i = 0; i < 4; ++i) {
            const float t = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
            Tube(centre, centre + (u * std::cos(t) + w * std::sin(t)) * radius, radius * 0.06f, radius * 0.06f, 5,
                 Shade(color, 0.9f));
        }
        Tube(centre - normal * radius * 0.35f, centre + normal * radius * 0.12f, radius * 0.2f, radius * 0.16f, 8,
             kDarkSteel);
    }
};

// Built in metres about the object's position: into the unit box of the size the scene draws it at.
void Fit(ModelMesh& mesh, Vector3 size, Vector3 offset = Vector3(0.0f)) {
    for (ModelVertex& v : mesh.vertices) {
        v.position = (v.position + offset) / size;
        v.normal = glm::normalize(v.normal * size);
    }
}

// Half a turn round Y: a station built facing -z then faces +z. It keeps every face's winding.
void HalfTurn(ModelMesh& mesh) {
    for (ModelVertex& v : mesh.vertices) {
        v.position = Vector3(-v.position.x, v.position.y, -v.position.z);
        v.normal = Vector3(-v.normal.x, v.normal.y, -v.normal.z);
    }
}

// ---- The room ----------------------------------------------------------------------------------------

constexpr float kHalf = 6.0f;         // the walls, from the room's middle
constexpr float kHeight = 3.6f;       // floor to ceiling
constexpr float kHaunch = 2.4f;       // where the walls start to lean in to the ceiling
constexpr float kHaunchIn = 0.9f;     // how far in they meet it
constexpr float kRail = 1.0f;         // the orange-red chair rail between the teal wainscot and the cream
const Vector3 kLampAt(0.0f, 3.1f, 0.0f);

// One wall seen from inside: u runs along it, v up from the floor, d out from the wall into the room.
struct Wall {
    Vector3 in;   // into the room
    Vector3 along;

    explicit Wall(Vector3 inward) : in(inward), along(glm::cross(Vector3(0, 1, 0), inward)) {}
    Vector3 At(float u, float v, float d = 0.0f) const { return -in * kHalf + along * u + Vector3(0, v, 0) + in * d; }
};

void WallQuad(Kit& kit, const Wall& wall, float u0, float v0, float u1, float v1, float d, Vector4 color) {
    kit.Quad(wall.At(u0, v0, d), wall.At(u1, v0, d), wall.At(u1, v1, d), wall.At(u0, v1, d), color);
}

// A block standing out of the wall; a hair off the walls, floor and ceiling, so no face of it lies in the
// room's shell looking out.
void WallBlock(Kit& kit, const Wall& wall, float u0, float v0, float u1, float v1, float d0, float d1,
               Vector4 color, float glow = 0.0f) {
    constexpr float kOff = 0.002f;
    d0 = std::max(d0, kOff);
    v0 = std::max(v0, kOff);
    v1 = std::min(v1, kHeight - kOff);
    u0 = std::max(u0, kOff - kHalf);
    u1 = std::min(u1, kHalf - kOff);
    kit.Block(wall.At((u0 + u1) * 0.5f, (v0 + v1) * 0.5f, (d0 + d1) * 0.5f), wall.along * ((u1 - u0) * 0.5f),
              Vector3(0.0f, (v1 - v0) * 0.5f, 0.0f), wall.in * ((d1 - d0) * 0.5f), color, glow);
}

// A brass porthole with bolts, and the sea behind its glass: light from above, dark below, the floor's
// outline, a few bubbles and now and then a fish.
void Porthole(Kit& kit, const Wall& wall, float u, float v, int seed) {
    constexpr int kSides = 16;
    const float inner = 0.30f;
    const float outer = 0.42f;
    const Vector3 centre = wall.At(u, v, 0.0f);
    const Vector3 right = wall.along;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const auto rim = [&](float radius, int i, float d) {
        const float t = 2.0f * kPi * static_cast<float>(i) / kSides;
        return centre + right * (std::cos(t) * radius) + up * (std::sin(t) * radius) + wall.in * d;
    };
    // A square backing plate, the ring's face, its outer side and the bore down to the glass.
    WallBlock(kit, wall, u - 0.5f, v - 0.5f, u + 0.5f, v + 0.5f, 0.0f, 0.015f, Shade(kRibSteel, 1.1f));
    for (int i = 0; i < kSides; ++i) {
        kit.Quad(rim(inner, i, 0.08f), rim(outer, i, 0.08f), rim(outer, i + 1, 0.08f), rim(inner, i + 1, 0.08f),
                 Shade(kBrass, i % 2 == 0 ? 1.0f : 0.92f));
        kit.Quad(rim(outer, i, 0.015f), rim(outer, i + 1, 0.015f), rim(outer, i + 1, 0.08f), rim(outer, i, 0.08f),
                 Shade(kBrass, 0.8f));
        kit.Quad(rim(inner, i, 0.08f), rim(inner, i + 1, 0.08f), rim(inner, i + 1, 0.02f), rim(inner, i, 0.02f),
                 Shade(kBrass, 0.6f));
        if (i % 2 == 0) {
            const Vector3 bolt = rim((inner + outer) * 0.5f, i, 0.09f);
            kit.Block(bolt, right * 0.018f, up * 0.018f, wall.in * 0.012f, Shade(kBrass, 0.7f));
        }
    }
    // The glass: the colour by height.
    const auto sea = [&](Vector3 p) {
        const float t = glm::clamp((p.y - centre.y) / (2.0f * inner) + 0.5f, 0.0f, 1.0f);
        return glm::mix(kSeaLow, kSeaHigh, t * t);
    };
    const Vector3 glass = centre + wall.in * 0.02f;
    for (int i = 0; i < kSides; ++i) {
        const Vector3 a = rim(inner, i, 0.02f);
        const Vector3 b = rim(inner, i + 1, 0.02f);
        kit.Triangle(glass, a, b, sea(glass), sea(a), sea(b), 1.0f);
    }
    // The sea floor's outline across the bottom of the glass.
    const Vector4 floor = Shade(kSeaLow, 0.55f);
    const float bumps[] = {0.0f, 0.05f, 0.02f, 0.08f, 0.03f, 0.06f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        const float x0 = -inner * 0.85f + inner * 1.7f * static_cast<float>(i) / 6.0f;
        const float x1 = -inner * 0.85f + inner * 1.7f * static_cast<float>(i + 1) / 6.0f;
        const auto bottom = [&](float x) { return -std::sqrt(std::max(inner * inner - x * x, 0.0f)) * 0.92f; };
        const float h0 = -inner * 0.45f + bumps[(i + seed) % 7];
        const float h1 = -inner * 0.45f + bumps[(i + 1 + seed) % 7];
        const Vector3 base = centre + wall.in * 0.024f;
        kit.Quad(base + right * x0 + up * bottom(x0), base + right * x1 + up * bottom(x1), base + right * x1 + up * h1,
                 base + right * x0 + up * h0, floor, 1.0f);
    }
    // Bubbles rising, and a small fish in every other window.
    for (int i = 0; i < 3; ++i) {
        const float bu = inner * (0.25f + 0.12f * static_cast<float>((seed + i) % 3)) * (seed % 2 == 0 ? 1.0f : -1.0f);
        const float bv = inner * (-0.1f + 0.3f * static_cast<float>(i));
        const float s = 0.012f + 0.006f * static_cast<float>(i);
        const Vector3 at = centre + wall.in * 0.026f + right * bu + up * bv;
        kit.Quad(at - up * s, at + right * s, at + up * s, at - right * s, Vector4(0.85f, 0.97f, 1.0f, 1.0f), 1.0f);
    }
    if (seed % 2 == 1) {
        const Vector3 at = centre + wall.in * 0.026f + right * (-0.08f) + up * 0.08f;
        const Vector4 fish = Shade(kSeaLow, 0.45f);
        kit.Quad(at - right * 0.07f, at + up * (-0.025f), at + right * 0.05f, at + up * 0.025f, fish, 1.0f);
        kit.Triangle(at + right * 0.03f, at + right * 0.1f + up * (-0.03f), at + right * 0.1f + up * 0.03f, fish, fish,
                     fish, 1.0f);
    }
}

// The bays between the ribs, two metres each, from one corner to the other.
constexpr std::array<float, 7> kBays = {-6.0f, -4.0f, -2.0f, 0.0f, 2.0f, 4.0f, 6.0f};

void BuildWall(Kit& kit, const Wall& wall, bool door, const std::array<bool, 6>& portholes, int seed) {
    const Vector4 kick(0.17f, 0.19f, 0.21f, 1.0f);
    for (std::size_t b = 0; b + 1 < kBays.size(); ++b) {
        const float u0 = kBays[b];
        const float u1 = kBays[b + 1];
        const float shade = b % 2 == 0 ? 1.0f : 0.95f;
        // Behind the door's trunk the wall only shows above it.
        const bool hidden = door && (b == 2 || b == 3);
        WallQuad(kit, wall, u0, 0.0f, u1, 0.18f, 0.0f, kick);
        WallQuad(kit, wall, u0, 0.18f, u1, kRail, 0.0f, Shade(kTeal, shade));
        WallQuad(kit, wall, u0, kRail, u1, kHaunch, 0.0f, Shade(kCream, shade));
        // The haunch leans in to meet the ceiling; its top edge stops where the next wall's does.
        const float top = kHalf - kHaunchIn;
        kit.Quad(wall.At(u0, kHaunch), wall.At(u1, kHaunch), wall.At(std::clamp(u1, -top, top), kHeight, kHaunchIn),
                 wall.At(std::clamp(u0, -top, top), kHeight, kHaunchIn), Shade(kCream, 0.9f * shade));
        if (hidden) continue;
        // A raised panel in the wainscot, and a framed panel or a porthole above the rail.
        WallBlock(kit, wall, u0 + 0.22f, 0.3f, u1 - 0.22f, 0.88f, 0.0f, 0.015f, Shade(kTeal, 1.15f));
        if (portholes[b]) {
            Porthole(kit, wall, (u0 + u1) * 0.5f, 1.72f, seed + static_cast<int>(b));
        } else {
            const Vector4 frame = Shade(kCream, 1.08f);
            WallBlock(kit, wall, u0 + 0.22f, 1.22f, u1 - 0.22f, 1.27f, 0.0f, 0.03f, frame);
            WallBlock(kit, wall, u0 + 0.22f, 2.18f, u1 - 0.22f, 2.23f, 0.0f, 0.03f, frame);
            WallBlock(kit, wall, u0 + 0.22f, 1.27f, u0 + 0.27f, 2.18f, 0.0f, 0.03f, frame);
            WallBlock(kit, wall, u1 - 0.27f, 1.27f, u1 - 0.22f, 2.18f, 0.0f, 0.03f, frame);
            WallQuad(kit, wall, u0 + 0.27f, 1.27f, u1 - 0.27f, 2.18f, 0.008f, Shade(kCream, 0.93f));
        }
    }
    // The orange-red rail and a skirting lip along the whole wall.
    WallBlock(kit, wall, -kHalf, kRail, kHalf, kRail + 0.08f, 0.0f, 0.04f, kHull);
    WallBlock(kit, wall, -kHalf, 0.16f, kHalf, 0.2f, 0.0f, 0.025f, Shade(kick, 1.4f));
    // Ribs up the wall, leaning in along the haunch.
    for (std::size_t b = 1; b + 1 < kBays.size(); ++b) {
        const float u = kBays[b];
        if (door && b == 3) continue;
        WallBlock(kit, wall, u - 0.08f, 0.0f, u + 0.08f, kHaunch, 0.0f, 0.14f, kRibSteel);
        const Vector3 from = wall.At(u, kHaunch, 0.07f);
        const Vector3 to = wall.At(u, kHeight - 0.1f, kHaunchIn * (kHeight - 0.1f - kHaunch) / (kHeight - kHaunch) + 0.07f);
        kit.Bar(from, to, 0.08f, 0.07f, wall.in - Vector3(0, 1, 0), kRibSteel);
        // Rivets down the rib.
        for (float v = 0.4f; v < kHaunch; v += 0.5f)
            WallBlock(kit, wall, u - 0.02f, v - 0.02f, u + 0.02f, v + 0.02f, 0.14f, 0.155f, Shade(kRibSteel, 0.8f));
    }
}

// Pipes under the haunch of a side wall, in brackets at every rib, with flanges between.
void BuildPipes(Kit& kit, const Wall& wall) {
    struct Pipe {
        float v, d, radius;
        Vector4 color;
    };
    const Pipe pipes[] = {{2.26f, 0.24f, 0.07f, kValveRed}, {2.26f, 0.42f, 0.055f, Vector4(0.86f, 0.64f, 0.2f, 1)},
                          {2.06f, 0.24f, 0.05f, kSteel}};
    for (const Pipe& p : pipes) {
        kit.Tube(wall.At(-kHalf, p.v, p.d), wall.At(kHalf, p.v, p.d), p.radius, p.radius, 8, p.color,
                 ModelParts::Ends::Open);
        for (std::size_t b = 0; b + 1 < kBays.size(); ++b) {
            const float u = (kBays[b] + kBays[b + 1]) * 0.5f;
            kit.Tube(wall.At(u - 0.04f, p.v, p.d), wall.At(u + 0.04f, p.v, p.d), p.radius + 0.02f, p.radius + 0.02f,
                     8, Shade(p.color, 0.8f));
        }
    }
    for (std::size_t b = 1; b + 1 < kBays.size(); ++b)
        WallBlock(kit, wall, kBays[b] - 0.03f, 1.98f, kBays[b] + 0.03f, 2.36f, 0.14f, 0.5f, kDarkSteel);
}

void BuildFloor(Kit& kit) {
    const Vector4 plate(0.40f, 0.41f, 0.42f, 1.0f);
    const Vector4 seam(0.16f, 0.17f, 0.18f, 1.0f);
    const auto up = [&](float x0, float z0, float x1, float z1, float y, Vector4 color) {
        kit.Quad(Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z1), Vector3(x1, y, z0), color);
    };
    up(-kHalf, -kHalf, kHalf, kHalf, 0.0f, seam);
    constexpr int kPlates = 8;
    const float step = 2.0f * kHalf / kPlates;
    for (int i = 0; i < kPlates; ++i) {
        for (int j = 0; j < kPlates; ++j) {
            const float x0 = -kHalf + step * static_cast<float>(i);
            const float z0 = -kHalf + step * static_cast<float>(j);
            up(x0 + 0.025f, z0 + 0.025f, x0 + step - 0.025f, z0 + step - 0.025f, 0.006f,
               Shade(plate, (i + j) % 2 == 0 ? 1.0f : 0.9f));
            // A bolt at each corner of the plate.
            for (float bx : {0.08f, step - 0.08f})
                for (float bz : {0.08f, step - 0.08f})
                    kit.Box(Vector3(x0 + bx, 0.012f, z0 + bz), Vector3(0.02f, 0.006f, 0.02f), Shade(plate, 1.25f));
        }
    }
    // A ribbed rubber runner from the hatch to the back wall, and across between the stations.
    const Vector4 rubber(0.16f, 0.24f, 0.27f, 1.0f);
    up(-0.8f, -4.2f, 0.8f, 4.2f, 0.016f, rubber);
    up(-3.0f, -1.3f, 3.0f, 0.3f, 0.014f, rubber);
    for (float z = -4.0f; z < 4.1f; z += 0.3f)
        kit.Box(Vector3(0.0f, 0.02f, z), Vector3(0.76f, 0.005f, 0.03f), Shade(rubber, 1.3f));
    // Hazard stripes before the hatch.
    for (int i = 0; i < 12; ++i) {
        const float x0 = -1.2f + 0.2f * static_cast<float>(i);
        const Vector4 color = i % 2 == 0 ? kHazard : kBlack;
        kit.Quad(Vector3(x0, 0.022f, 4.3f), Vector3(x0 + 0.1f, 0.022f, 4.7f), Vector3(x0 + 0.3f, 0.022f, 4.7f),
                 Vector3(x0 + 0.2f, 0.022f, 4.3f), color);
    }
    // Drain grates.
    for (float x : {-2.6f, 2.6f}) {
        kit.Box(Vector3(x, 0.01f, 3.6f), Vector3(0.4f, 0.006f, 0.3f), kBlack);
        for (int i = 0; i < 6; ++i)
            kit.Box(Vector3(x - 0.3f + 0.12f * static_cast<float>(i), 0.018f, 3.6f), Vector3(0.02f, 0.006f, 0.28f),
                    kDarkSteel);
    }
}

void BuildCeiling(Kit& kit) {
    const float top = kHalf - kHaunchIn;
    const std::array<float, 7> lines = {-top, -4.0f, -2.0f, 0.0f, 2.0f, 4.0f, top};
    const Vector4 panel(0.72f, 0.71f, 0.68f, 1.0f);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
            const float x0 = lines[i], x1 = lines[i + 1], z0 = lines[j], z1 = lines[j + 1];
            kit.Quad(Vector3(x0, kHeight, z0), Vector3(x1, kHeight, z0), Vector3(x1, kHeight, z1),
                     Vector3(x0, kHeight, z1), Shade(panel, (i + j) % 2 == 0 ? 1.0f : 0.94f));
        }
    // Beams across, carrying on the ribs, and a ring plate round the lamp.
    for (float c : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
        kit.Box(Vector3(c, kHeight - 0.072f, 0.0f), Vector3(0.08f, 0.07f, top), kRibSteel);
        kit.Box(Vector3(0.0f, kHeight - 0.052f, c), Vector3(top, 0.05f, 0.06f), Shade(kRibSteel, 0.9f));
    }
    // Vent grilles.
    for (float x : {-3.0f, 3.0f})
        for (float z : {-3.0f, 3.0f}) {
            kit.Box(Vector3(x, kHeight - 0.012f, z), Vector3(0.45f, 0.01f, 0.3f), kDarkSteel);
            for (int i = 0; i < 5; ++i)
                kit.Box(Vector3(x, kHeight - 0.025f, z - 0.24f + 0.12f * static_cast<float>(i)),
                        Vector3(0.43f, 0.008f, 0.02f), Shade(kSteel, 0.9f));
        }
}

// Lamp light and corners baked into the colours: brighter under the lamp, darker where the walls meet the
// floor, so the room has depth before any light is added.
void BakeRoomLight(ModelMesh& mesh) {
    for (ModelVertex& v : mesh.vertices) {
        if (v.glow > 0.0f) continue;
        const Vector3 p = v.position;
        const float toLamp = glm::length(p - kLampAt);
        float light = 0.74f + 0.34f * std::exp(-toLamp * toLamp / (2.0f * 3.2f * 3.2f));
        const float toWall = kHalf - std::max(std::abs(p.x), std::abs(p.z));
        light *= 1.0f - 0.28f * std::exp(-toWall / 0.6f) * std::exp(-p.y / 0.5f);
        light *= 1.0f - 0.12f * std::exp(-(kHeight - p.y) / 0.4f);
        v.color = Vector4(glm::clamp(Vector3(v.color) * light, Vector3(0.0f), Vector3(1.0f)), v.color.a);
    }
}

// The home room from inside: floor plates and a runner, walls in panels with ribs and portholes, pipes along
// the sides, a coffered ceiling. The door's trunk, the lamp and the stations are models of their own.
void BuildRoom(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    BuildFloor(kit);
    BuildCeiling(kit);
    // Back (-z), right (+x), front with the hatch (+z), left (-x).
    const Wall back(Vector3(0, 0, 1));
    const Wall front(Vector3(0, 0, -1));
    const Wall left(Vector3(1, 0, 0));
    const Wall right(Vector3(-1, 0, 0));
    BuildWall(kit, back, false, {false, true, true, true, true, false}, 0);
    BuildWall(kit, front, true, {false, true, false, false, true, false}, 1);
    BuildWall(kit, left, false, {false, true, false, true, false, false}, 2);
    BuildWall(kit, right, false, {false, false, true, false, true, false}, 3);
    BuildPipes(kit, left);
    BuildPipes(kit, right);
    // A riser in the back left corner that tees into the red line, with its valve.
    kit.Tube(left.At(5.45f, 0.0f, 0.24f), left.At(5.45f, 2.26f, 0.24f), 0.07f, 0.07f, 8, kValveRed,
             ModelParts::Ends::Open);
    kit.Wheel(left.At(5.45f, 1.3f, 0.42f), left.in, 0.2f, kValveRed);
    kit.Tube(left.At(5.45f, 1.3f, 0.24f), left.At(5.45f, 1.3f, 0.36f), 0.05f, 0.05f, 8, kDarkSteel);
    // A gauge beside it, and a life ring on the front wall.
    const Vector3 gauge = left.At(4.6f, 1.55f, 0.04f);
    kit.Tube(gauge - left.in * 0.036f, gauge, 0.13f, 0.13f, 12, kBrass);
    kit.Disc(gauge + left.in * 0.002f, left.in, 0.11f, 12, Vector4(0.95f, 0.94f, 0.9f, 1.0f));
    kit.Bar(gauge + left.in * 0.01f, gauge + left.in * 0.01f + Vector3(0.0f, 0.05f, 0.0f) + left.along * 0.06f,
            0.008f, 0.004f, left.in, kValveRed);
    kit.Ring(front.At(-4.5f, 1.7f, 0.1f), front.in, 0.3f, 0.07f, 12, Vector4(0.95f, 0.42f, 0.14f, 1.0f),
             Vector4(0.95f, 0.95f, 0.92f, 1.0f));
    BakeRoomLight(mesh);
    Fit(mesh, kRoomSize, Vector3(0.0f, -kHeight * 0.5f, 0.0f));
}

// The ceiling lamp: a teal shade with a glowing diffuser under it, a brass rim and a wire cage.
void BuildLamp(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    kit.Tube(Vector3(0.0f, 0.34f, 0.0f), Vector3(0.0f, 0.4f, 0.0f), 0.32f, 0.3f, 12, kDarkSteel);
    kit.Tube(Vector3(0.0f, 0.34f, 0.0f), Vector3(0.0f, 0.12f, 0.0f), 0.04f, 0.04f, 6, kDarkSteel);
    kit.Tube(Vector3(0.0f, 0.14f, 0.0f), Vector3(0.0f, -0.12f, 0.0f), 0.2f, 0.74f, 12, kTeal, ModelParts::Ends::Both);
    kit.Disc(Vector3(0.0f, -0.125f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 0.66f, 12, kWarmLight, 1.0f);
    kit.Ring(Vector3(0.0f, -0.12f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), 0.74f, 0.025f, 12, kBrass, Shade(kBrass, 0.85f));
    for (int i = 0; i < 6; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / 6.0f;
        kit.Tube(Vector3(std::cos(t) * 0.72f, -0.12f, std::sin(t) * 0.72f),
                 Vector3(std::cos(t) * 0.32f, -0.3f, std::sin(t) * 0.32f), 0.012f, 0.012f, 4, kDarkSteel);
    }
    kit.Ring(Vector3(0.0f, -0.3f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), 0.32f, 0.015f, 10, kDarkSteel, kDarkSteel);
    kit.Box(Vector3(0.0f, -0.2f, 0.0f), Vector3(0.1f, 0.06f, 0.1f), kWarmLight, 0.0f, 1.0f);
    Fit(mesh, kLampSize);
}

// ---- The stations (floor at y = -0.5 m below each object's position) ----------------------------------

constexpr float kFloor = -0.5f;

// The workbench: a wooden top on steel legs, a vice, a gear and a plate on it, a toolbox and a crate below,
// and a pegboard of tools with a blueprint and a work lamp over it.
void BuildCraftStation(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    const float f = kFloor;
    for (float x : {-0.66f, 0.66f})
        for (float z : {-0.38f, 0.38f})
            kit.Box(Vector3(x, f + 0.43f, z), Vector3(0.03f, 0.43f, 0.03f), kDarkSteel);
    kit.Box(Vector3(0.0f, f + 0.8f, 0.0f), Vector3(0.7f, 0.05f, 0.41f), kRibSteel);
    kit.Box(Vector3(0.0f, f + 0.885f, -0.02f), Vector3(0.74f, 0.035f, 0.46f), kWood);
    for (int i = 0; i < 5; ++i)
        kit.Box(Vector3(0.0f, f + 0.921f, -0.38f + 0.18f * static_cast<float>(i)), Vector3(0.74f, 0.002f, 0.004f),
                Shade(kWood, 0.7f));
    // The shelf below with a red toolbox and a crate of parts.
    kit.Box(Vector3(0.0f, f + 0.18f, 0.0f), Vector3(0.66f, 0.02f, 0.38f), kSteel);
    kit.Box(Vector3(-0.3f, f + 0.31f, 0.02f), Vector3(0.22f, 0.11f, 0.14f), kValveRed);
    kit.Box(Vector3(-0.3f, f + 0.425f, 0.02f), Vector3(0.23f, 0.012f, 0.15f), Shade(kValveRed, 0.8f));
    kit.Tube(Vector3(-0.4f, f + 0.44f, 0.02f), Vector3(-0.2f, f + 0.44f, 0.02f), 0.015f, 0.015f, 5, kDarkSteel);
    kit.Box(Vector3(0.32f, f + 0.3f, 0.04f), Vector3(0.22f, 0.1f, 0.2f), Shade(kWood, 1.15f));
    for (int i = 0; i < 4; ++i)
        kit.Box(Vector3(0.2f + 0.08f * static_cast<float>(i), f + 0.41f, 0.0f + 0.03f * static_cast<float>(i % 2)),
                Vector3(0.03f, 0.03f, 0.05f), i % 2 == 0 ? kSteel : kBrass);
    // The vice at the front left, its screw and handle out over the edge.
    const Vector4 blue(0.20f, 0.36f, 0.66f, 1.0f);
    kit.Box(Vector3(-0.52f, f + 0.96f, -0.3f), Vector3(0.09f, 0.04f, 0.1f), blue);
    kit.Box(Vector3(-0.52f, f + 1.03f, -0.36f), Vector3(0.1f, 0.04f, 0.025f), Shade(blue, 0.9f));
    kit.Box(Vector3(-0.52f, f + 1.03f, -0.25f), Vector3(0.1f, 0.04f, 0.025f), Shade(blue, 0.9f));
    kit.Tube(Vector3(-0.52f, f + 0.98f, -0.38f), Vector3(-0.52f, f + 0.98f, -0.47f), 0.015f, 0.015f, 5, kSteel);
    kit.Tube(Vector3(-0.6f, f + 0.98f, -0.47f), Vector3(-0.44f, f + 0.98f, -0.47f), 0.01f, 0.01f, 5, kSteel);
    // A gear and a plate being worked on.
    kit.Tube(Vector3(0.12f, f + 0.92f, -0.15f), Vector3(0.12f, f + 0.95f, -0.15f), 0.09f, 0.09f, 10, kSteel);
    for (int i = 0; i < 8; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        kit.Box(Vector3(0.12f + std::cos(t) * 0.1f, f + 0.935f, -0.15f + std::sin(t) * 0.1f),
                Vector3(0.018f, 0.015f, 0.018f), kSteel, -t);
    }
    kit.Box(Vector3(0.45f, f + 0.93f, -0.1f), Vector3(0.16f, 0.01f, 0.12f), kBrass, 0.2f);
    // The pegboard with its tools.
    const float board = 0.42f;
    kit.Box(Vector3(0.0f, f + 1.2f, board), Vector3(0.72f, 0.28f, 0.025f), Vector4(0.30f, 0.40f, 0.42f, 1.0f));
    kit.Box(Vector3(0.0f, f + 1.48f, board - 0.05f), Vector3(0.74f, 0.015f, 0.08f), kWood);
    const float face = board - 0.035f;
    kit.Box(Vector3(-0.55f, f + 1.18f, face), Vector3(0.022f, 0.15f, 0.01f), kSteel);
    kit.Box(Vector3(-0.55f, f + 1.34f, face), Vector3(0.05f, 0.03f, 0.01f), kSteel);
    kit.Box(Vector3(-0.4f, f + 1.16f, face), Vector3(0.018f, 0.14f, 0.012f), kWood);
    kit.Box(Vector3(-0.4f, f + 1.31f, face - 0.01f), Vector3(0.07f, 0.03f, 0.02f), kDarkSteel);
    const Vector4 handles[] = {kHazard, kValveRed, blue};
    for (int i = 0; i < 3; ++i) {
        const float x = -0.24f + 0.07f * static_cast<float>(i);
        kit.Box(Vector3(x, f + 1.3f, face), Vector3(0.016f, 0.05f, 0.016f), handles[i]);
        kit.Box(Vector3(x, f + 1.19f, face), Vector3(0.005f, 0.06f, 0.005f), kSteel);
    }
    // The blueprint: what the bench makes.
    const Vector4 paper(0.22f, 0.45f, 0.78f, 1.0f);
    kit.Box(Vector3(0.3f, f + 1.2f, face), Vector3(0.26f, 0.18f, 0.004f), paper, 0.0f, 0.35f);
    const Vector4 ink(0.85f, 0.93f, 1.0f, 1.0f);
    kit.Box(Vector3(0.3f, f + 1.2f, face - 0.006f), Vector3(0.14f, 0.08f, 0.002f), Shade(paper, 0.8f), 0.0f, 0.35f);
    for (float y : {1.1f, 1.2f, 1.3f})
        kit.Box(Vector3(0.3f, f + y, face - 0.008f), Vector3(0.2f, 0.004f, 0.002f), ink, 0.0f, 0.5f);
    kit.Tube(Vector3(0.3f, f + 1.2f, face - 0.008f), Vector3(0.3f, f + 1.2f, face - 0.012f), 0.06f, 0.06f, 10, ink,
             ModelParts::Ends::Both, 0.5f);
    // The work lamp leaning out from the top of the board.
    kit.Tube(Vector3(0.6f, f + 1.46f, board - 0.05f), Vector3(0.5f, f + 1.45f, 0.12f), 0.015f, 0.015f, 5, kDarkSteel);
    kit.Tube(Vector3(0.5f, f + 1.47f, 0.12f), Vector3(0.5f, f + 1.38f, 0.1f), 0.04f, 0.09f, 8, kHazard);
    kit.Disc(Vector3(0.5f, f + 1.378f, 0.1f), glm::normalize(Vector3(0.0f, -1.0f, -0.2f)), 0.08f, 8, kWarmLight, 1.0f);
    Fit(mesh, kBenchSize);
}

// The storage chest: planks under an arched lid, iron bands over both, corner irons, side handles and a
// brass lock in front.
void BuildStorageStation(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    const float f = kFloor;
    const Vector4 wood(0.52f, 0.33f, 0.18f, 1.0f);
    const Vector4 band(0.22f, 0.23f, 0.26f, 1.0f);
    kit.Box(Vector3(0.0f, f + 0.04f, 0.0f), Vector3(0.64f, 0.04f, 0.38f), kDarkSteel);
    kit.Box(Vector3(0.0f, f + 0.37f, 0.0f), Vector3(0.68f, 0.29f, 0.42f), wood);
    for (float y : {0.2f, 0.36f, 0.52f}) {
        kit.Box(Vector3(0.0f, f + y, -0.422f), Vector3(0.68f, 0.005f, 0.003f), Shade(wood, 0.6f));
        kit.Box(Vector3(0.0f, f + y, 0.422f), Vector3(0.68f, 0.005f, 0.003f), Shade(wood, 0.6f));
    }
    // The lid: an arch from the front edge over to the back, its ends closed.
    constexpr int kArch = 6;
    const float lidY = f + 0.66f;
    const float lidHalfZ = 0.44f;
    const float rise = 0.17f;
    const auto arch = [&](int i, float grow) {
        const float t = kPi * static_cast<float>(i) / kArch;
        return Vector2(-std::cos(t) * (lidHalfZ + grow), lidY + std::sin(t) * (rise + grow));
    };
    const Vector4 lid = Shade(wood, 1.12f);
    for (int i = 0; i < kArch; ++i) {
        const Vector2 a = arch(i, 0.0f);
        const Vector2 b = arch(i + 1, 0.0f);
        kit.Quad(Vector3(-0.69f, a.y, a.x), Vector3(-0.69f, b.y, b.x), Vector3(0.69f, b.y, b.x), Vector3(0.69f, a.y, a.x),
                 Shade(lid, 0.9f + 0.05f * static_cast<float>(i % 2)));
        kit.Triangle(Vector3(-0.69f, lidY, 0.0f), Vector3(-0.69f, b.y, b.x), Vector3(-0.69f, a.y, a.x), lid, lid, lid,
                     0.0f);
        kit.Triangle(Vector3(0.69f, lidY, 0.0f), Vector3(0.69f, a.y, a.x), Vector3(0.69f, b.y, b.x), lid, lid, lid, 0.0f);
        // Two iron straps over the arch.
        for (float x : {-0.42f, 0.42f}) {
            const Vector2 sa = arch(i, 0.012f);
            const Vector2 sb = arch(i + 1, 0.012f);
            kit.Bar(Vector3(x, sa.y, sa.x), Vector3(x, sb.y, sb.x), 0.045f, 0.012f,
                    Vector3(0.0f, (sa.y + sb.y) * 0.5f - lidY, (sa.x + sb.x) * 0.5f), band);
        }
    }
    kit.Quad(Vector3(-0.69f, lidY, -lidHalfZ), Vector3(0.69f, lidY, -lidHalfZ), Vector3(0.69f, lidY, lidHalfZ),
             Vector3(-0.69f, lidY, lidHalfZ), Shade(lid, 0.6f));
    // The straps down the front and back, rims round the lid and the foot, irons on the corners.
    for (float x : {-0.42f, 0.42f}) {
        kit.Box(Vector3(x, f + 0.37f, -0.425f), Vector3(0.045f, 0.29f, 0.008f), band);
        kit.Box(Vector3(x, f + 0.37f, 0.425f), Vector3(0.045f, 0.29f, 0.008f), band);
        for (float y : {0.16f, 0.4f, 0.58f})
            kit.Box(Vector3(x, f + y, -0.436f), Vector3(0.012f, 0.012f, 0.006f), Shade(kSteel, 0.9f));
    }
    kit.Box(Vector3(0.0f, f + 0.645f, 0.0f), Vector3(0.695f, 0.022f, 0.435f), band);
    kit.Box(Vector3(0.0f, f + 0.11f, 0.0f), Vector3(0.695f, 0.03f, 0.435f), band);
    for (float x : {-0.67f, 0.67f})
        for (float z : {-0.41f, 0.41f})
            kit.Box(Vector3(x, f + 0.37f, z), Vector3(0.035f, 0.29f, 0.035f), band);
    // Rope handles on the ends.
    for (float x : {-0.72f, 0.72f}) {
        kit.Box(Vector3(x, f + 0.46f, -0.14f), Vector3(0.025f, 0.04f, 0.025f), band);
        kit.Box(Vector3(x, f + 0.46f, 0.14f), Vector3(0.025f, 0.04f, 0.025f), band);
        kit.Tube(Vector3(x, f + 0.43f, -0.14f), Vector3(x, f + 0.43f, 0.14f), 0.018f, 0.018f, 5,
                 Vector4(0.78f, 0.68f, 0.45f, 1.0f));
    }
    // The lock plate, its hasp from the lid and a lamp that shows it opens.
    kit.Box(Vector3(0.0f, f + 0.55f, -0.44f), Vector3(0.1f, 0.1f, 0.014f), kBrass);
    kit.Box(Vector3(0.0f, f + 0.66f, -0.455f), Vector3(0.05f, 0.06f, 0.012f), Shade(kBrass, 0.85f));
    kit.Box(Vector3(0.0f, f + 0.52f, -0.456f), Vector3(0.012f, 0.03f, 0.003f), kBlack);
    kit.Box(Vector3(0.0f, f + 0.6f, -0.456f), Vector3(0.015f, 0.01f, 0.003f), kStatusGreen, 0.0f, 1.0f);
    Fit(mesh, kChestSize);
}

// The med cabinet: a white cabinet with a lit red cross on its door, a status lamp, the dispenser slot with
// its tray, a drawer, and its supply pipes down the side.
void BuildMedKitStation(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    const float f = kFloor;
    const Vector4 white(0.93f, 0.94f, 0.95f, 1.0f);
    const Vector4 red(1.0f, 0.2f, 0.16f, 1.0f);
    kit.Box(Vector3(0.0f, f + 0.05f, 0.02f), Vector3(0.4f, 0.05f, 0.28f), kDarkSteel);
    kit.Box(Vector3(0.0f, f + 0.78f, 0.02f), Vector3(0.44f, 0.68f, 0.32f), white);
    kit.Box(Vector3(0.0f, f + 1.475f, 0.02f), Vector3(0.46f, 0.025f, 0.34f), Shade(kSteel, 1.1f));
    kit.Box(Vector3(0.0f, f + 1.3f, 0.02f), Vector3(0.445f, 0.025f, 0.325f), red);
    // The door and its cross.
    kit.Box(Vector3(0.0f, f + 1.0f, -0.305f), Vector3(0.38f, 0.36f, 0.01f), Shade(white, 0.95f));
    kit.Box(Vector3(0.0f, f + 1.02f, -0.318f), Vector3(0.22f, 0.07f, 0.006f), red, 0.0f, 0.7f);
    kit.Box(Vector3(0.0f, f + 1.02f, -0.318f), Vector3(0.07f, 0.22f, 0.006f), red, 0.0f, 0.7f);
    kit.Box(Vector3(0.33f, f + 1.0f, -0.33f), Vector3(0.015f, 0.1f, 0.015f), kSteel);
    kit.Box(Vector3(0.0f, f + 1.4f, -0.31f), Vector3(0.05f, 0.02f, 0.01f), kStatusGreen, 0.0f, 1.0f);
    // The dispenser: a dark slot, a tray under it, a drawer below.
    kit.Box(Vector3(0.0f, f + 0.52f, -0.298f), Vector3(0.28f, 0.08f, 0.008f), Vector4(0.05f, 0.06f, 0.07f, 1.0f));
    kit.Box(Vector3(0.0f, f + 0.43f, -0.36f), Vector3(0.3f, 0.015f, 0.06f), kSteel);
    kit.Box(Vector3(0.0f, f + 0.46f, -0.415f), Vector3(0.3f, 0.03f, 0.008f), kSteel);
    kit.Box(Vector3(0.0f, f + 0.22f, -0.305f), Vector3(0.38f, 0.1f, 0.01f), Shade(white, 0.92f));
    kit.Box(Vector3(0.0f, f + 0.24f, -0.322f), Vector3(0.1f, 0.012f, 0.01f), kSteel);
    for (float z : {-0.1f, 0.15f})
        kit.Tube(Vector3(0.47f, f, z), Vector3(0.47f, f + 1.2f, z), 0.025f, 0.025f, 6, Shade(kSteel, 0.9f));
    kit.Tube(Vector3(0.47f, f + 1.2f, 0.15f), Vector3(0.44f, f + 1.2f, 0.15f), 0.025f, 0.025f, 6, kSteel);
    Fit(mesh, kCabinetSize);
    HalfTurn(mesh);
}

// The rigs' console: a cabinet with a sloped desk of lit keys, and over it a screen with the sea chart and
// the rigs marked on it.
void BuildRigsStation(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    const float f = kFloor;
    const Vector4 body(0.30f, 0.44f, 0.46f, 1.0f);
    kit.Box(Vector3(0.0f, f + 0.04f, 0.06f), Vector3(0.66f, 0.04f, 0.32f), kDarkSteel);
    kit.Box(Vector3(0.0f, f + 0.42f, 0.06f), Vector3(0.7f, 0.34f, 0.36f), body);
    for (float x : {-0.35f, 0.35f})
        kit.Box(Vector3(x, f + 0.42f, -0.305f), Vector3(0.3f, 0.28f, 0.006f), Shade(body, 0.9f));
    // The sloped desk, rising from the front.
    const Vector3 slope[8] = {{-0.72f, f + 0.76f, -0.4f}, {0.72f, f + 0.76f, -0.4f}, {0.72f, f + 0.82f, -0.4f},
                              {-0.72f, f + 0.82f, -0.4f}, {-0.72f, f + 0.76f, 0.1f}, {0.72f, f + 0.76f, 0.1f},
                              {0.72f, f + 0.96f, 0.1f},   {-0.72f, f + 0.96f, 0.1f}};
    const Vector4 desk = Shade(body, 1.15f);
    kit.Quad(slope[0], slope[3], slope[2], slope[1], desk);
    kit.Quad(slope[5], slope[6], slope[7], slope[4], desk);
    kit.Quad(slope[4], slope[7], slope[3], slope[0], Shade(desk, 0.9f));
    kit.Quad(slope[1], slope[2], slope[6], slope[5], Shade(desk, 0.9f));
    kit.Quad(slope[3], slope[7], slope[6], slope[2], Shade(desk, 1.1f));
    kit.Quad(slope[4], slope[0], slope[1], slope[5], Shade(desk, 0.7f));
    const Vector3 rise = glm::normalize(slope[7] - slope[3]);
    const Vector3 normal = glm::normalize(glm::cross(Vector3(1, 0, 0), rise));
    const auto onDesk = [&](float x, float t) { return glm::mix(slope[3], slope[7], t) + Vector3(x + 0.72f, 0, 0); };
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i) {
            const float x = -0.5f + 0.1f * static_cast<float>(i);
            const Vector4 key = (i + row) % 3 == 0 ? Vector4(1.0f, 0.7f, 0.2f, 1) : Vector4(0.4f, 0.85f, 1.0f, 1);
            kit.Block(onDesk(x, 0.3f + 0.25f * static_cast<float>(row)) + normal * 0.01f, Vector3(0.035f, 0, 0),
                      normal * 0.01f, rise * 0.04f, key, 1.0f);
        }
    kit.Tube(onDesk(0.45f, 0.45f), onDesk(0.45f, 0.45f) + normal * 0.05f, 0.06f, 0.05f, 8, kDarkSteel);
    kit.Tube(onDesk(0.45f, 0.45f) + normal * 0.05f, onDesk(0.45f, 0.45f) + normal * 0.07f, 0.035f, 0.0f, 6,
             Vector4(1.0f, 0.35f, 0.2f, 1.0f), ModelParts::Ends::Tip, 1.0f);
    // The screen on the back of the desk.
    const float sy = f + 1.12f;
    kit.Box(Vector3(0.0f, sy, 0.3f), Vector3(0.66f, 0.3f, 0.07f), kDarkSteel);
    kit.Box(Vector3(0.0f, sy + 0.31f, 0.26f), Vector3(0.68f, 0.012f, 0.12f), Shade(kDarkSteel, 1.3f));
    const float face = 0.228f;
    kit.Box(Vector3(0.0f, sy, face), Vector3(0.58f, 0.25f, 0.003f), kScreen, 0.0f, 1.0f);
    const Vector4 grid = Shade(kScreenLine, 0.5f);
    for (int i = 1; i < 8; ++i)
        kit.Box(Vector3(-0.58f + 0.145f * static_cast<float>(i), sy, face - 0.004f), Vector3(0.002f, 0.25f, 0.001f),
                grid, 0.0f, 1.0f);
    for (int i = 1; i < 4; ++i)
        kit.Box(Vector3(0.0f, sy - 0.25f + 0.125f * static_cast<float>(i), face - 0.004f),
                Vector3(0.58f, 0.002f, 0.001f), grid, 0.0f, 1.0f);
    // The coast, a sweep round the home and the three rigs.
    const Vector3 coast[] = {{-0.56f, sy - 0.1f, face - 0.006f}, {-0.3f, sy - 0.02f, face - 0.006f},
                             {-0.05f, sy - 0.08f, face - 0.006f}, {0.2f, sy + 0.06f, face - 0.006f},
                             {0.56f, sy + 0.1f, face - 0.006f}};
    for (int i = 0; i < 4; ++i)
        kit.Tube(coast[i], coast[i + 1], 0.006f, 0.006f, 4, kScreenLine, ModelParts::Ends::Both, 1.0f);
    kit.Annulus(Vector3(-0.1f, sy + 0.05f, face - 0.005f), Vector3(0, 0, -1), 0.12f, 0.13f, 16, kScreenLine,
                Shade(kScreenLine, 0.6f), 1.0f);
    kit.Box(Vector3(-0.1f, sy + 0.05f, face - 0.006f), Vector3(0.015f, 0.015f, 0.002f), Vector4(1, 1, 1, 1), 0.0f, 1.0f);
    for (const Vector2 rig : {Vector2(-0.38f, 0.12f), Vector2(0.12f, 0.16f), Vector2(0.34f, -0.08f)})
        kit.Box(Vector3(rig.x, sy + rig.y, face - 0.007f), Vector3(0.025f, 0.025f, 0.002f), kHazard, 0.0f, 1.0f);
    // An amber lamp on the hood.
    kit.Box(Vector3(0.56f, sy + 0.345f, 0.3f), Vector3(0.035f, 0.02f, 0.035f), Vector4(1.0f, 0.65f, 0.2f, 1.0f), 0.0f,
            1.0f);
    Fit(mesh, kConsoleSize);
    HalfTurn(mesh);
}

// ---- The hatches --------------------------------------------------------------------------------------

// The way up: a round watertight door with a red hand wheel, in a steel trunk that stands out from the
// front wall, hazard stripes round it and a lit sign over it. The door looks along -z.
void BuildRoomHatch(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    const Vector4 trunk(0.36f, 0.45f, 0.49f, 1.0f);
    const float front = -0.1f;
    kit.Box(Vector3(0.0f, 0.0f, 0.4f), Vector3(1.1f, 1.25f, 0.5f), trunk);
    // Hazard stripes up the sides and over the top of the trunk's face.
    for (int i = 0; i < 10; ++i) {
        const float y = -1.25f + 0.25f * static_cast<float>(i);
        const Vector4 color = i % 2 == 0 ? kHazard : kBlack;
        for (float x : {-1.045f, 1.045f})
            kit.Box(Vector3(x, y + 0.125f, front - 0.004f), Vector3(0.055f, 0.125f, 0.004f), color);
    }
    for (int i = 0; i < 8; ++i) {
        const float x = -0.99f + 0.2475f * static_cast<float>(i);
        kit.Box(Vector3(x + 0.12375f, 1.18f, front - 0.004f), Vector3(0.12375f, 0.07f, 0.004f),
                i % 2 == 0 ? kBlack : kHazard);
    }
    // The frame: a thick ring standing out of the face.
    constexpr int kSides = 24;
    const float inner = 0.84f;
    const float outer = 1.0f;
    const float ringFront = -0.19f;
    const auto at = [&](float radius, int i, float z) {
        const float t = 2.0f * kPi * static_cast<float>(i) / kSides;
        return Vector3(std::cos(t) * radius, std::sin(t) * radius, z);
    };
    const Vector4 frame(0.30f, 0.33f, 0.36f, 1.0f);
    for (int i = 0; i < kSides; ++i) {
        kit.Quad(at(inner, i, ringFront), at(inner, i + 1, ringFront), at(outer, i + 1, ringFront),
                 at(outer, i, ringFront), frame);
        kit.Quad(at(outer, i, ringFront), at(outer, i + 1, ringFront), at(outer, i + 1, front),
                 at(outer, i, front), Shade(frame, 0.8f));
        kit.Quad(at(inner, i, front), at(inner, i + 1, front), at(inner, i + 1, ringFront), at(inner, i, ringFront),
                 Shade(frame, 0.7f));
        if (i % 3 == 0)
            kit.Box(at((inner + outer) * 0.5f, i, ringFront - 0.01f), Vector3(0.025f, 0.025f, 0.012f),
                    Shade(kSteel, 0.9f));
    }
    // The door leaf, bulging out a little at its middle.
    const Vector4 leaf(0.56f, 0.62f, 0.64f, 1.0f);
    const float leafRadius = 0.82f;
    for (int i = 0; i < kSides; ++i) {
        const Vector3 a = at(leafRadius, i, -0.22f);
        const Vector3 b = at(leafRadius, i + 1, -0.22f);
        const Vector3 a2 = at(leafRadius * 0.6f, i, -0.27f);
        const Vector3 b2 = at(leafRadius * 0.6f, i + 1, -0.27f);
        kit.Quad(a, a2, b2, b, Shade(leaf, i % 2 == 0 ? 1.0f : 0.96f));
        kit.parts.Triangle(b2, a2, Vector3(0.0f, 0.0f, -0.29f), Shade(leaf, 1.05f));
        kit.Quad(at(leafRadius, i, front), a, b, at(leafRadius, i + 1, front), Shade(leaf, 0.75f));
    }
    // Dogs round the rim that hold it shut, the hinges on one side, and the wheel.
    for (int i = 0; i < 6; ++i) {
        const float t = kPi / 6.0f + 2.0f * kPi * static_cast<float>(i) / 6.0f;
        const Vector3 dir(std::cos(t), std::sin(t), 0.0f);
        kit.Bar(dir * 0.74f + Vector3(0, 0, -0.23f), dir * 0.95f + Vector3(0, 0, -0.21f), 0.035f, 0.02f,
                Vector3(0, 0, -1), kDarkSteel);
    }
    for (float y : {-0.45f, 0.45f})
        kit.Box(Vector3(0.92f, y, -0.2f), Vector3(0.09f, 0.09f, 0.05f), kDarkSteel);
    kit.Wheel(Vector3(0.0f, 0.0f, -0.4f), Vector3(0, 0, -1), 0.36f, kValveRed);
    // The lit sign over the door: a white arrow up on green, and a caged lamp on each side.
    kit.Box(Vector3(0.0f, 1.15f, front - 0.02f), Vector3(0.2f, 0.07f, 0.015f), Vector4(0.1f, 0.75f, 0.35f, 1.0f), 0.0f,
            1.0f);
    kit.parts.Triangle(Vector3(-0.05f, 1.11f, front - 0.037f), Vector3(0.05f, 1.11f, front - 0.037f),
                       Vector3(0.0f, 1.19f, front - 0.037f), Vector4(1, 1, 1, 1), 0, 0, 0, 1.0f);
    for (float x : {-0.9f, 0.9f}) {
        kit.Tube(Vector3(x, 1.0f, front), Vector3(x, 1.0f, front - 0.04f), 0.075f, 0.075f, 10, kDarkSteel);
        kit.Tube(Vector3(x, 1.0f, front - 0.04f), Vector3(x, 1.0f, front - 0.09f), 0.055f, 0.045f, 10,
                 Vector4(1.0f, 0.72f, 0.38f, 1.0f), ModelParts::Ends::Tip, 1.0f);
        for (float dy : {-0.025f, 0.025f})
            kit.Box(Vector3(x, 1.0f + dy, front - 0.095f), Vector3(0.06f, 0.006f, 0.006f), kDarkSteel);
    }
    // Set back into the trunk so that the wheel stands just out of the door's collider: a diver walking up
    // to the hatch stops with it in front of the eyes, not round them.
    for (ModelVertex& v : mesh.vertices) v.position.z += 0.22f;
    Fit(mesh, kRoomHatchSize);
}

// The hatch on the home ship's deck: a yellow coaming in a striped ring, the lid with its hinge and dogs,
// and the red wheel on top.
void BuildDeckHatch(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    const float deck = -0.25f;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    kit.Annulus(Vector3(0.0f, deck + 0.012f, 0.0f), up, 0.84f, 1.06f, 20, kHazard, kBlack);
    kit.Tube(Vector3(0.0f, deck, 0.0f), Vector3(0.0f, deck + 0.2f, 0.0f), 0.82f, 0.8f, 20, kHazard,
             ModelParts::Ends::Tip);
    kit.Tube(Vector3(0.0f, deck + 0.2f, 0.0f), Vector3(0.0f, deck + 0.24f, 0.0f), 0.8f, 0.8f, 20, kSteel,
             ModelParts::Ends::Tip);
    kit.Tube(Vector3(0.0f, deck + 0.24f, 0.0f), Vector3(0.0f, deck + 0.29f, 0.0f), 0.8f, 0.55f, 20, Shade(kSteel, 1.05f),
             ModelParts::Ends::Tip);
    for (int i = 0; i < 4; ++i) {
        const float t = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        kit.Box(Vector3(std::cos(t) * 0.84f, deck + 0.2f, std::sin(t) * 0.84f), Vector3(0.05f, 0.05f, 0.05f), kDarkSteel,
                -t);
    }
    kit.Box(Vector3(0.0f, deck + 0.22f, 0.86f), Vector3(0.22f, 0.05f, 0.06f), kDarkSteel);
    kit.Wheel(Vector3(0.0f, deck + 0.4f, 0.0f), up, 0.32f, kValveRed);
    Fit(mesh, kDeckHatchSize);
}

// ---- The ships ----------------------------------------------------------------------------------------

// A container ship seen side on from a kilometre: a long dark hull with a red bottom and a white boot top, a
// raised bow, coloured container stacks, a white superstructure with its bridge at the stern and a funnel.
void BuildShip(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 hull(0.10f, 0.16f, 0.26f, 1.0f);
    const Vector4 bottom(0.62f, 0.14f, 0.10f, 1.0f);
    const Vector4 stripe(0.92f, 0.92f, 0.90f, 1.0f);
    const Vector4 deck(0.30f, 0.36f, 0.32f, 1.0f);
    const Vector4 white(0.93f, 0.93f, 0.90f, 1.0f);
    const Vector4 window(0.12f, 0.16f, 0.22f, 1.0f);
    const Vector4 lit(1.0f, 0.86f, 0.55f, 1.0f);
    // Stations from the stern to the bow: half width and deck height (the sheer rises to the bow).
    struct Station {
        float z, width, deckY;
    };
    const std::array<Station, 9> stations = {{{-0.46f, 0.060f, 0.034f},
                                              {-0.40f, 0.072f, 0.032f},
                                              {-0.20f, 0.075f, 0.030f},
                                              {0.20f, 0.075f, 0.030f},
                                              {0.32f, 0.070f, 0.034f},
                                              {0.40f, 0.056f, 0.042f},
                                              {0.45f, 0.038f, 0.050f},
                                              {0.485f, 0.016f, 0.056f},
                                              {0.5f, 0.001f, 0.060f}}};
    // A cross-section from the deck edge down to the keel: y levels and how far in each point lies.
    const std::array<float, 5> levels = {1.0f, 0.006f, -0.002f, -0.045f, -0.06f};
    const std::array<float, 5> inset = {1.0f, 1.0f, 1.0f, 0.9f, 0.55f};
    const std::array<Vector4, 4> bands = {hull, stripe, bottom, Shade(bottom, 0.8f)};
    const auto point = [&](const Station& s, int level, float side) {
        const float y = level == 0 ? s.deckY : levels[level];
        return Vector3(side * s.width * inset[level], y, s.z);
    };
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const Station& a = stations[i];
        const Station& b = stations[i + 1];
        for (int level = 0; level + 1 < 5; ++level) {
            build.Quad(point(a, level, 1), point(b, level, 1), point(b, level + 1, 1), point(a, level + 1, 1),
                       bands[level]);
            build.Quad(point(a, level, -1), point(a, level + 1, -1), point(b, level + 1, -1), point(b, level, -1),
                       Shade(bands[level], 0.85f));
        }
        build.Quad(point(a, 0, 1), point(a, 0, -1), point(b, 0, -1), point(b, 0, 1), deck);
        build.Quad(point(a, 4, -1), point(a, 4, 1), point(b, 4, 1), point(b, 4, -1), Shade(bottom, 0.6f));
    }
    // The transom across the stern.
    const Station& stern = stations.front();
    for (int level = 0; level + 1 < 5; ++level)
        build.Quad(point(stern, level, 1), point(stern, level + 1, 1), point(stern, level + 1, -1),
                   point(stern, level, -1), Shade(bands[level], 0.9f));
    // The containers, bay by bay, stacked two to four high in three rows; a fixed pattern, the same ship always.
    const std::array<Vector4, 6> boxes = {Vector4(0.80f, 0.36f, 0.14f, 1), Vector4(0.16f, 0.36f, 0.62f, 1),
                                          Vector4(0.22f, 0.52f, 0.30f, 1), Vector4(0.70f, 0.16f, 0.14f, 1),
                                          Vector4(0.62f, 0.62f, 0.60f, 1), Vector4(0.86f, 0.70f, 0.22f, 1)};
    Random random(11, 0x5A1F);
    for (float z = -0.28f; z < 0.3f; z += 0.056f) {
        for (int row = -1; row <= 1; ++row) {
            const int high = 2 + random.Below(3);
            for (int tier = 0; tier < high; ++tier) {
                const Vector3 centre(static_cast<float>(row) * 0.046f, 0.04f + 0.018f * static_cast<float>(tier),
                                     z);
                build.Box(centre, Vector3(0.022f, 0.0085f, 0.026f), boxes[static_cast<std::size_t>(random.Below(6))]);
            }
        }
    }
    // The superstructure: three white decks with window bands, the bridge and its wings on top.
    for (int tier = 0; tier < 3; ++tier) {
        const float y = 0.045f + 0.026f * static_cast<float>(tier);
        build.Box(Vector3(0.0f, y, -0.38f), Vector3(0.058f, 0.012f, 0.045f), white);
        build.Box(Vector3(0.0f, y + 0.006f, -0.38f), Vector3(0.059f, 0.004f, 0.046f), window);
    }
    build.Box(Vector3(0.0f, 0.128f, -0.37f), Vector3(0.074f, 0.01f, 0.03f), white);
    build.Box(Vector3(0.0f, 0.13f, -0.339f), Vector3(0.07f, 0.004f, 0.002f), lit, 0.0f, 1.0f);
    for (int tier = 0; tier < 3; ++tier)
        build.Box(Vector3(0.0f, 0.051f + 0.026f * static_cast<float>(tier), -0.3345f),
                  Vector3(0.05f, 0.0025f, 0.001f), lit, 0.0f, 0.8f);
    // The funnel behind the bridge, red with a black top; a mast at the bow and one over the bridge.
    build.Box(Vector3(0.0f, 0.15f, -0.425f), Vector3(0.02f, 0.03f, 0.018f), bottom);
    build.Box(Vector3(0.0f, 0.185f, -0.425f), Vector3(0.021f, 0.006f, 0.019f), Vector4(0.05f, 0.05f, 0.06f, 1));
    build.Tube(Vector3(0.0f, 0.055f, 0.44f), Vector3(0.0f, 0.13f, 0.44f), 0.003f, 0.002f, 4, white);
    build.Tube(Vector3(0.0f, 0.138f, -0.37f), Vector3(0.0f, 0.2f, -0.37f), 0.003f, 0.002f, 4, white);
    build.Box(Vector3(0.0f, 0.132f, 0.44f), Vector3(0.004f, 0.004f, 0.004f), lit, 0.0f, 1.0f);
    build.Box(Vector3(0.0f, 0.202f, -0.37f), Vector3(0.004f, 0.004f, 0.004f), lit, 0.0f, 1.0f);
    // Deck cranes between the bays.
    for (float z : {-0.12f, 0.1f}) {
        build.Tube(Vector3(0.066f, 0.03f, z), Vector3(0.066f, 0.11f, z), 0.004f, 0.003f, 4, Vector4(0.9f, 0.75f, 0.2f, 1));
        build.Tube(Vector3(0.066f, 0.11f, z), Vector3(-0.02f, 0.09f, z + 0.05f), 0.0025f, 0.002f, 4,
                   Vector4(0.9f, 0.75f, 0.2f, 1));
    }
}

const Vector3 kHomeShipSize(12.0f, 4.0f, 16.0f);

// What stands on the home ship's deck, in metres: a railing all round, the wheelhouse's windows and its
// upper deck, life rings on the cabin, a crane, crates and bollards.
void BuildHomeShipFittings(ModelMesh& mesh) {
    Kit kit{ModelParts{mesh}};
    const Vector4 white(0.92f, 0.92f, 0.9f, 1.0f);
    const Vector4 glass(0.14f, 0.2f, 0.28f, 1.0f);
    const Vector4 orange(0.88f, 0.32f, 0.14f, 1.0f);
    const float deck = -0.35f;
    const float top = deck + 0.85f;
    const float halfX = 5.28f;
    const float halfZ = 6.24f;
    // Posts and two rails round the deck.
    const Vector3 corners[4] = {{-halfX, 0, -halfZ}, {halfX, 0, -halfZ}, {halfX, 0, halfZ}, {-halfX, 0, halfZ}};
    for (int side = 0; side < 4; ++side) {
        const Vector3 a = corners[side];
        const Vector3 b = corners[(side + 1) % 4];
        const int posts = static_cast<int>(glm::length(b - a) / 1.6f);
        for (int i = 0; i < posts; ++i) {
            const Vector3 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(posts));
            kit.Tube(Vector3(p.x, deck + 0.1f, p.z), Vector3(p.x, top, p.z), 0.03f, 0.03f, 4, white,
                     ModelParts::Ends::Open);
        }
        for (float y : {top, deck + 0.5f})
            kit.Tube(Vector3(a.x, y, a.z), Vector3(b.x, y, b.z), 0.03f, 0.03f, 4, white, ModelParts::Ends::Open);
    }
    // The cabin's side windows and a life ring on each side, the wheelhouse on its roof.
    const Vector3 cabin(-2.4f, 0.08f, -4.0f);
    const Vector3 half(1.92f, 0.44f, 1.92f);
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {-0.6f, 0.6f})
            kit.Box(Vector3(cabin.x + side * (half.x + 0.02f), cabin.y + 0.12f, cabin.z + z), Vector3(0.03f, 0.16f, 0.35f),
                    glass);
        kit.Ring(Vector3(cabin.x + side * (half.x + 0.1f), cabin.y + 0.0f, cabin.z + 1.4f), Vector3(side, 0, 0), 0.3f,
                 0.07f, 10, orange, white);
    }
    kit.Box(Vector3(cabin.x, cabin.y - 0.2f, cabin.z), half * Vector3(1.0f, 0.0f, 1.0f) + Vector3(0.015f, 0.07f, 0.015f),
            orange);
    kit.Box(Vector3(cabin.x, cabin.y + 0.92f, cabin.z - 0.2f), Vector3(1.1f, 0.28f, 1.0f), white);
    kit.Box(Vector3(cabin.x, cabin.y + 0.97f, cabin.z - 0.2f), Vector3(1.12f, 0.1f, 1.02f), glass);
    kit.Box(Vector3(cabin.x, cabin.y + 0.97f, cabin.z + 0.83f), Vector3(0.9f, 0.07f, 0.01f), kWarmLight, 0.0f, 1.0f);
    kit.Box(Vector3(cabin.x, cabin.y + 1.24f, cabin.z - 0.2f), Vector3(1.2f, 0.04f, 1.1f), orange);
    // A yellow deck crane astern of the hatch, and crates and bollards along the deck.
    const Vector3 crane(3.6f, deck, 4.6f);
    kit.Tube(crane, crane + Vector3(0.0f, 1.5f, 0.0f), 0.2f, 0.16f, 8, kHazard);
    kit.Box(crane + Vector3(0.0f, 1.55f, 0.0f), Vector3(0.3f, 0.12f, 0.3f), kHazard);
    kit.Tube(crane + Vector3(0.0f, 1.55f, 0.0f), crane + Vector3(-1.6f, 1.95f - 0.0f, -1.2f), 0.09f, 0.06f, 6,
             kHazard);
    kit.Tube(crane + Vector3(-1.6f, 1.9f, -1.2f), crane + Vector3(-1.6f, 0.9f, -1.2f), 0.015f, 0.015f, 4, kDarkSteel);
    kit.Box(crane + Vector3(-1.6f, 0.85f, -1.2f), Vector3(0.08f, 0.06f, 0.08f), kDarkSteel);
    const Vector4 crates[] = {Vector4(0.16f, 0.36f, 0.62f, 1), Vector4(0.22f, 0.52f, 0.30f, 1),
                              Vector4(0.86f, 0.70f, 0.22f, 1)};
    for (int i = 0; i < 3; ++i)
        kit.Box(Vector3(-4.0f + 0.9f * static_cast<float>(i % 2), deck + 0.3f + 0.6f * static_cast<float>(i / 2),
                        4.8f - 0.3f * static_cast<float>(i)),
                Vector3(0.4f, 0.3f, 0.4f), crates[i], 0.2f * static_cast<float>(i));
    for (float z : {-6.0f, 0.0f, 6.0f})
        for (float x : {-halfX + 0.4f, halfX - 0.4f})
            kit.Tube(Vector3(x, deck, z), Vector3(x, deck + 0.3f, z), 0.12f, 0.12f, 6, kDarkSteel);
}

// The home vessel: an orange-red hull, a cabin, and the round hatch down to the room at its middle.
void BuildHomeShip(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 orange(0.88f, 0.32f, 0.14f, 1.0f);
    const Vector4 deck(0.55f, 0.55f, 0.52f, 1.0f);
    const Vector4 white(0.92f, 0.92f, 0.9f, 1.0f);
    // Two pontoons and a deck between them, like a small platform.
    // The pontoons ride half out of the water when the deck stands just over it.
    for (float x : {-0.36f, 0.36f}) {
        build.Tube(Vector3(x, -0.22f, -0.45f), Vector3(x, -0.22f, 0.45f), 0.12f, 0.12f, 8, orange);
        build.Tube(Vector3(x, -0.22f, 0.45f), Vector3(x, -0.22f, 0.5f), 0.12f, 0.0f, 8, Shade(orange, 1.1f));
        build.Tube(Vector3(x, -0.22f, -0.45f), Vector3(x, -0.22f, -0.5f), 0.12f, 0.0f, 8, Shade(orange, 1.1f));
        build.Box(Vector3(x, -0.16f, 0.0f), Vector3(0.05f, 0.03f, 0.42f), Shade(orange, 0.9f));
    }
    // The hull under the deck is orange-red all round, so the ship is found at a glance from the water; a
    // bulwark runs round the deck's edge with a white rail stripe.
    build.Box(Vector3(0.0f, -0.12f, 0.0f), Vector3(0.45f, 0.03f, 0.4f), orange);
    build.Box(Vector3(0.0f, -0.089f, 0.0f), Vector3(0.43f, 0.002f, 0.38f), deck);
    for (float side : {-1.0f, 1.0f}) {
        build.Box(Vector3(side * 0.44f, -0.075f, 0.0f), Vector3(0.01f, 0.016f, 0.4f), Shade(orange, 1.05f));
        build.Box(Vector3(0.0f, -0.075f, side * 0.39f), Vector3(0.45f, 0.016f, 0.01f), Shade(orange, 1.05f));
        build.Box(Vector3(side * 0.44f, -0.058f, 0.0f), Vector3(0.011f, 0.002f, 0.4f), white);
        build.Box(Vector3(0.0f, -0.058f, side * 0.39f), Vector3(0.45f, 0.002f, 0.011f), white);
    }
    build.Box(Vector3(-0.2f, 0.02f, -0.25f), Vector3(0.16f, 0.11f, 0.12f), white);
    build.Box(Vector3(-0.2f, 0.16f, -0.25f), Vector3(0.17f, 0.02f, 0.13f), orange);
    build.Box(Vector3(-0.2f, 0.04f, -0.125f), Vector3(0.12f, 0.03f, 0.003f), Vector4(1.0f, 0.85f, 0.5f, 1), 0.0f, 1.0f);
    // A mast with a beacon; the hatch down to the room is a model of its own.
    build.Tube(Vector3(-0.3f, 0.17f, -0.3f), Vector3(-0.3f, 0.48f, -0.3f), 0.01f, 0.008f, 4, white);
    build.Box(Vector3(-0.3f, 0.48f, -0.3f), Vector3(0.02f, 0.02f, 0.02f), Vector4(1.0f, 0.3f, 0.2f, 1), 0.0f, 1.0f);
    build.Box(Vector3(-0.3f, 0.4f, -0.3f), Vector3(0.05f, 0.006f, 0.006f), white);
    // The rest in metres, so rings stay round on the stretched hull.
    ModelMesh metric;
    BuildHomeShipFittings(metric);
    Fit(metric, kHomeShipSize);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), metric.vertices.begin(), metric.vertices.end());
    for (std::uint32_t index : metric.indices) mesh.indices.push_back(first + index);
}

}  // namespace

bool BuildRoomModel(std::string_view name, ModelMesh& mesh) {
    if (name == "room") {
        BuildRoom(mesh);
    } else if (name == "lamp") {
        BuildLamp(mesh);
    } else if (name == "station_craft") {
        BuildCraftStation(mesh);
    } else if (name == "station_storage") {
        BuildStorageStation(mesh);
    } else if (name == "station_medkit") {
        BuildMedKitStation(mesh);
    } else if (name == "station_rigs") {
        BuildRigsStation(mesh);
    } else if (name == "room_hatch") {
        BuildRoomHatch(mesh);
    } else if (name == "deck_hatch") {
        BuildDeckHatch(mesh);
    } else if (name == "ship") {
        BuildShip(mesh);
    } else if (name == "home_ship") {
        BuildHomeShip(mesh);
    } else {
        return false;
    }
    return true;
}

}  // namespace eng
