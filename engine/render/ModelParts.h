#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/render/ModelBuilder.h"

namespace eng {

// Our own generator, so a seed gives the same model with every standard library.
class ModelRandom {
public:
    ModelRandom(int seed, std::uint32_t salt)
        : _state(static_cast<std::uint32_t>(seed) * 0x9E3779B9u ^ salt ^ 0x85EBCA6Bu) {
        Next();
        Next();
    }
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // From 0 to 1.
    float Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }
    Vector3 Direction() {
        const Vector3 d(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        return glm::length(d) > 1e-3f ? glm::normalize(d) : Vector3(0.0f, 1.0f, 0.0f);
    }

private:
    std::uint32_t _state;
};

struct ModelSphere {
    std::vector<Vector3> points;
    std::vector<std::array<int, 3>> faces;
};

// An icosahedron split `levels` times (20, 80, 320, 1280 faces), its points on the unit sphere.
inline ModelSphere Icosphere(int levels) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    ModelSphere s;
    s.points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& p : s.points) p = glm::normalize(p);
    s.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<int, int>, int> middles;
        const auto middle = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            const auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            s.points.push_back(glm::normalize(s.points[static_cast<std::size_t>(a)] +
                                              s.points[static_cast<std::size_t>(b)]));
            const int index = static_cast<int>(s.points.size()) - 1;
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& f : s.faces) {
            const int ab = middle(f[0], f[1]);
            const int bc = middle(f[1], f[2]);
            const int ca = middle(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        s.faces = std::move(next);
    }
    return s;
}

inline Vector4 Shade(Vector4 color, float factor) {
    return {glm::clamp(Vector3(color) * factor, Vector3(0.0f), Vector3(1.0f)), color.a};
}

// The shapes every model generator builds from. Faces are wound counter-clockwise seen from outside, and
// each triangle's normal is the one its winding gives, so the lighting sees the side a player looks at.
struct ModelParts {
    // Which ends of a tube are closed: open (a pipe seen only from the side), the far end, or both.
    enum class Ends { Open, Tip, Both };

    ModelMesh& mesh;

    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector4 color, float swayA = 0.0f, float swayB = 0.0f,
                  float swayC = 0.0f, float glow = 0.0f) {
        Vector3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (length < 1e-9f) return;
        normal /= length;
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({a, normal, color, swayA, glow});
        mesh.vertices.push_back({b, normal, color, swayB, glow});
        mesh.vertices.push_back({c, normal, color, swayC, glow});
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
    }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector4 color, float glow = 0.0f) {
        Triangle(a, b, c, color, 0.0f, 0.0f, 0.0f, glow);
        Triangle(a, c, d, color, 0.0f, 0.0f, 0.0f, glow);
    }
    // Six faces on corners given bottom ring then top ring (each -x-y, +x-y, +x+y, -x+y as in a box); the top
    // lighter, the underside darker.
    void Hexahedron(const Vector3 (&v)[8], Vector4 color, float glow = 0.0f) {
        Quad(v[0], v[3], v[2], v[1], Shade(color, 0.95f), glow);
        Quad(v[5], v[6], v[7], v[4], Shade(color, 0.95f), glow);
        Quad(v[4], v[7], v[3], v[0], Shade(color, 0.9f), glow);
        Quad(v[1], v[2], v[6], v[5], Shade(color, 0.9f), glow);
        Quad(v[3], v[7], v[6], v[2], Shade(color, 1.05f), glow);
        Quad(v[4], v[0], v[1], v[5], Shade(color, 0.8f), glow);
    }
    // A box turned by `yaw` round Y about its centre; the top lighter, the underside darker.
    void Box(Vector3 centre, Vector3 half, Vector4 color, float yaw = 0.0f, float glow = 0.0f) {
        const float c = std::cos(yaw);
        const float s = std::sin(yaw);
        const auto corner = [&](float x, float y, float z) {
            const Vector3 p(x * half.x, y * half.y, z * half.z);
            return centre + Vector3(p.x * c + p.z * s, p.y, -p.x * s + p.z * c);
        };
        const Vector3 v[8] = {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1),
                              corner(-1, -1, 1),  corner(1, -1, 1),  corner(1, 1, 1),  corner(-1, 1, 1)};
        Hexahedron(v, color, glow);
    }
    // A tapered tube from a to b with `sides` flat faces; the sway runs from swayA at a to swayB at b.
    void Tube(Vector3 a, Vector3 b, float radiusA, float radiusB, int sides, Vector4 color,
              float swayA = 0.0f, float swayB = 0.0f, Ends ends = Ends::Tip, float glow = 0.0f) {
        constexpr float kPi = std::numbers::pi_v<float>;
        const Vector3 axis = glm::normalize(b - a);
        const Vector3 helper = std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        const Vector3 u = glm::normalize(glm::cross(axis, helper));
        const Vector3 w = glm::cross(axis, u);
        for (int i = 0; i < sides; ++i) {
            const float t0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            const float t1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
            const Vector3 d0 = u * std::cos(t0) + w * std::sin(t0);
            const Vector3 d1 = u * std::cos(t1) + w * std::sin(t1);
            const Vector4 shade = Shade(color, 0.85f + 0.2f * static_cast<float>(i % 2));
            Triangle(a + d0 * radiusA, a + d1 * radiusA, b + d1 * radiusB, shade, swayA, swayA, swayB, glow);
            Triangle(a + d0 * radiusA, b + d1 * radiusB, b + d0 * radiusB, shade, swayA, swayB, swayB, glow);
            if (ends != Ends::Open && radiusB > 0.0f)
                Triangle(b, b + d0 * radiusB, b + d1 * radiusB, Shade(color, 1.1f), swayB, swayB, swayB,
                         glow);
            if (ends == Ends::Both && radiusA > 0.0f)
                Triangle(a, a + d1 * radiusA, a + d0 * radiusA, Shade(color, 0.8f), swayA, swayA, swayA,
                         glow);
        }
    }
};

}  // namespace eng
