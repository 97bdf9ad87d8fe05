#include "engine/render/ProductionModels.h"

#include <cmath>
#include <numbers>

#include "engine/render/ModelParts.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const Vector4 kSteel(0.72f, 0.75f, 0.79f, 1.0f);
const Vector4 kDarkSteel(0.30f, 0.32f, 0.35f, 1.0f);
const Vector4 kSafetyYellow(0.96f, 0.74f, 0.16f, 1.0f);
const Vector4 kSafetyOrange(0.93f, 0.45f, 0.14f, 1.0f);
const Vector4 kWarningRed(1.0f, 0.25f, 0.18f, 1.0f);
const Vector4 kLampWhite(1.0f, 0.95f, 0.80f, 1.0f);
const Vector4 kStatusGreen(0.35f, 1.0f, 0.50f, 1.0f);

// A lattice derrick on a yellow deck over four legs, the drill string down its middle, an engine house at
// its foot and lights that show it from afar in the dark water.
void BuildDrillingRig(ModelMesh& mesh) {
    ModelParts parts{mesh};
    const float deckY = -0.36f;
    parts.Box(Vector3(0.0f, deckY, 0.0f), Vector3(0.42f, 0.035f, 0.42f), kSafetyYellow);
    // Black and yellow edge stripes along the deck's front.
    for (int i = 0; i < 6; ++i) {
        const float x = -0.35f + 0.14f * static_cast<float>(i);
        parts.Box(Vector3(x, deckY, -0.425f), Vector3(0.035f, 0.03f, 0.006f), Vector4(0.08f, 0.08f, 0.08f, 1));
    }
    for (float x : {-0.36f, 0.36f})
        for (float z : {-0.36f, 0.36f})
            parts.Tube(Vector3(x, -0.5f, z), Vector3(x, deckY, z), 0.035f, 0.03f, 6, kDarkSteel, 0.0f, 0.0f,
                       ModelParts::Ends::Both);
    // The derrick: four legs leaning in to the crown, braced at four heights and crosswise.
    const float baseHalf = 0.24f;
    const float topHalf = 0.06f;
    const float topY = 0.40f;
    const auto leg = [&](float sx, float sz, float t) {
        const float half = baseHalf + (topHalf - baseHalf) * t;
        return Vector3(sx * half, deckY + (topY - deckY) * t, sz * half);
    };
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
        parts.Tube(leg(c[0], c[1], 0.0f), leg(c[0], c[1], 1.0f), 0.018f, 0.012f, 5, kSteel, 0.0f, 0.0f,
                   ModelParts::Ends::Both);
    const float levels[] = {0.18f, 0.42f, 0.66f, 0.88f};
    for (int l = 0; l < 4; ++l) {
        for (int k = 0; k < 4; ++k) {
            const auto& a = corners[k];
            const auto& b = corners[(k + 1) % 4];
            parts.Tube(leg(a[0], a[1], levels[l]), leg(b[0], b[1], levels[l]), 0.009f, 0.009f, 4, kSteel,
                       0.0f, 0.0f, ModelParts::Ends::Both);
            const float from = l == 0 ? 0.0f : levels[l - 1];
            parts.Tube(leg(a[0], a[1], from), leg(b[0], b[1], levels[l]), 0.007f, 0.007f, 4,
                       Shade(kSteel, 0.85f), 0.0f, 0.0f, ModelParts::Ends::Both);
        }
    }
    // Crown block, and the red light on top that marks the rig.
    parts.Box(Vector3(0.0f, topY + 0.03f, 0.0f), Vector3(0.085f, 0.03f, 0.085f), kSafetyOrange);
    parts.Box(Vector3(0.0f, topY + 0.08f, 0.0f), Vector3(0.025f, 0.02f, 0.025f), kWarningRed, 0.0f, 1.0f);
    // The drill string and the turntable it turns in.
    parts.Tube(Vector3(0.0f, -0.5f, 0.0f), Vector3(0.0f, topY, 0.0f), 0.02f, 0.02f, 6, kDarkSteel, 0.0f, 0.0f,
               ModelParts::Ends::Both);
    parts.Tube(Vector3(0.0f, deckY + 0.035f, 0.0f), Vector3(0.0f, deckY + 0.075f, 0.0f), 0.09f, 0.08f, 8,
               kDarkSteel, 0.0f, 0.0f, ModelParts::Ends::Both);
    // Engine house with its status panel, and the ore hopper on the other side.
    parts.Box(Vector3(0.26f, deckY + 0.11f, 0.22f), Vector3(0.12f, 0.08f, 0.1f), kSafetyOrange);
    parts.Box(Vector3(0.26f, deckY + 0.2f, 0.22f), Vector3(0.13f, 0.012f, 0.11f), kDarkSteel);
    parts.Box(Vector3(0.26f, deckY + 0.12f, 0.117f), Vector3(0.06f, 0.035f, 0.004f), kStatusGreen, 0.0f,
              1.0f);
    parts.Tube(Vector3(0.33f, deckY + 0.2f, 0.27f), Vector3(0.33f, deckY + 0.32f, 0.27f), 0.02f, 0.016f, 6,
               kDarkSteel, 0.0f, 0.0f, ModelParts::Ends::Both);
    parts.Tube(Vector3(-0.27f, deckY + 0.2f, 0.24f), Vector3(-0.27f, deckY + 0.035f, 0.24f), 0.1f, 0.05f, 6,
               Shade(kSteel, 0.8f), 0.0f, 0.0f, ModelParts::Ends::Both);
    // Floodlights on the derrick, facing out over the deck.
    for (float sx : {-1.0f, 1.0f}) {
        const Vector3 at = leg(sx, -1.0f, 0.55f) + Vector3(0.0f, 0.0f, -0.02f);
        parts.Box(at, Vector3(0.03f, 0.022f, 0.012f), kLampWhite, 0.0f, 1.0f);
    }
}

// The deposit a rig is built on: a low rock mound cut flat, ore glinting in it, and four yellow posts with
// lit tips that mark where the rig stands.
void BuildRigSite(ModelMesh& mesh) {
    ModelParts parts{mesh};
    const Vector4 rock(0.42f, 0.40f, 0.37f, 1.0f);
    const int sides = 10;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / sides;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / sides;
        const float r0 = 0.5f - 0.03f * static_cast<float>(i % 3);
        const float r1 = 0.5f - 0.03f * static_cast<float>((i + 1) % 3);
        const Vector3 low0(std::cos(a0) * r0, -0.5f, std::sin(a0) * r0);
        const Vector3 low1(std::cos(a1) * r1, -0.5f, std::sin(a1) * r1);
        const Vector3 top0(std::cos(a0) * 0.36f, -0.1f, std::sin(a0) * 0.36f);
        const Vector3 top1(std::cos(a1) * 0.36f, -0.1f, std::sin(a1) * 0.36f);
        parts.Quad(low0, top0, top1, low1, Shade(rock, 0.85f + 0.1f * static_cast<float>(i % 2)));
        parts.Triangle(Vector3(0.0f, -0.1f, 0.0f), top1, top0, Shade(rock, 1.05f));
    }
    // Ore crystals break out of the mound's flanks.
    for (int i = 0; i < 7; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.3f) / 7.0f;
        const Vector3 foot(std::cos(a) * 0.4f, -0.38f, std::sin(a) * 0.4f);
        const Vector3 tip = foot + Vector3(std::cos(a) * 0.08f, 0.16f + 0.03f * static_cast<float>(i % 3),
                                           std::sin(a) * 0.08f);
        parts.Tube(foot, tip, 0.04f, 0.0f, 4, Vector4(0.80f, 0.82f, 0.88f, 1.0f), 0.0f, 0.0f,
                   ModelParts::Ends::Both, 0.25f);
    }
    for (float x : {-0.27f, 0.27f})
        for (float z : {-0.27f, 0.27f}) {
            parts.Tube(Vector3(x, -0.1f, z), Vector3(x, 0.34f, z), 0.02f, 0.02f, 5, kSafetyYellow, 0.0f, 0.0f,
                       ModelParts::Ends::Both);
            parts.Box(Vector3(x, 0.37f, z), Vector3(0.03f, 0.03f, 0.03f), kSafetyOrange, 0.0f, 1.0f);
        }
}

}  // namespace

bool BuildProductionModel(std::string_view name, ModelMesh& mesh) {
    if (name == "drilling_rig") {
        BuildDrillingRig(mesh);
    } else if (name == "rig_site") {
        BuildRigSite(mesh);
    } else {
        return false;
    }
    return true;
}

}  // namespace eng
