#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The collision layers the game names. A collider sits on one layer (0..31); queries take a mask of layers.
//   0 Default       everything not named below
//   8 Interactable  what the interaction ray of the player bodies looks for
//   9 Terrain       the sea floor and the rocks on it
//  10 Player        the player bodies
//  11 Fish          solitary fish and the flocks' triggers
//  12 Radar         the triggers that the radar finds (resources, wrecks, beacons)
struct Layers {
    static constexpr int Default = 0;
    static constexpr int Interactable = 8;
    static constexpr int Terrain = 9;
    static constexpr int Player = 10;
    static constexpr int Fish = 11;
    static constexpr int Radar = 12;

    static constexpr int Count = 32;
    static constexpr std::uint32_t AllMask = 0xffffffffu;

    // The name above, or "" for a layer without one.
    static std::string_view Name(int layer);
    // The layer of a name above, or -1.
    static int FromName(std::string_view name);
    // The mask of the named layers, as content lists them; each name that is none of the above goes to
    // `unknown` (when given) and adds nothing.
    static std::uint32_t MaskFromNames(const std::vector<std::string>& names,
                                       std::vector<std::string>* unknown = nullptr);
};

// The mask of the given layers; layers outside 0..31 add nothing.
constexpr std::uint32_t LayerMask(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    for (int layer : layers)
        if (layer >= 0 && layer < Layers::Count) mask |= 1u << layer;
    return mask;
}

constexpr bool MaskHasLayer(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < Layers::Count && ((mask >> layer) & 1u) != 0;
}

}  // namespace eng
