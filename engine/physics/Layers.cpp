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
    {Layers::Fish, "Fish"},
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

}  // namespace eng
