#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonReader.h"

namespace eng {

class ComponentRegistry;
class World;

// Reads a scene file (JSON under content/) into the world: its objects, their components and their
// serialised fields. A file with any fault is rejected whole, with one line per fault naming the file and
// the field; nothing of it is left in the world.
class SceneLoader {
public:
    // Objects nest at most this deep (a root object is at depth 1).
    static constexpr std::size_t MaxDepth = 256;

    SceneLoader(World& world, const ComponentRegistry& registry);

    bool LoadFile(const std::filesystem::path& path);
    bool LoadText(std::string_view text, std::string_view sourceName);
    // A text parsed beforehand (`parsed` false when Parse refused it): the same as LoadText of that text.
    bool LoadParsed(const content::JsonDocument& document, bool parsed, std::string_view sourceName);

    const std::vector<std::string>& Errors() const { return _errors; }

private:
    World& _world;
    const ComponentRegistry& _registry;
    std::vector<std::string> _errors;
};

}  // namespace eng
