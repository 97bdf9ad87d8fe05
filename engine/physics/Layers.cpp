/*
 * Maps layer numbers to names and back by searching one small table, and builds query masks from
 * lists of names.
 */
#include "engine/physics/Layers.h"

namespace eng {

namespace {

struct NamedLayer {
    int layer;
    std::string_view name;
};

constexpr NamedLayer kNamedLayers[] = {
    {Layers::Default, "Default"}, {Layers::Interactable, "Interactable"},
    {Layers::Terrain, "Terrain"}, {Layers::Player, "Player"},
    {Layers::Fish, "Fish"},        {Layers::Radar, "Radar"},
};

}  // namespace

std::string_view Layers::Name(int layer) {
    for (const NamedLayer& named : kNamedLayers)
        if (named.layer == layer) return named.name;
    return {};
}

int Layers::FromName(std::string_view name) {
    for (const NamedLayer& named : kNamedLayers)
        if (named.name == name) return named.layer;
    return -1;
}

// A repeated name sets the same bit again and changes nothing. "Terrain" and "Fish" set bits 9 and
// 11, which gives 0xA00. Each layer in the table is below 32, so the shift stays in range.
std::uint32_t Layers::MaskFromNames(const std::vector<std::string>& names,
                                    std::vector<std::string>* unknown) {
    std::uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = FromName(name);
        if (layer >= 0)
            mask |= 1u << layer;
        else if (unknown)
            unknown->push_back(name);
    }
    return mask;
}

}  // namespace eng
