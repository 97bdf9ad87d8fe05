/*
 * Keeps one process-wide table of sprites by name, with a mutex held for each access to it, reads
 * included. Add checks the pixels, moves them into a shared read-only sprite and returns the name
 * that Find and Remove take. A generation number rises when the table changes; removing an unknown
 * name leaves it alone.
 */
#include "engine/ui/RuntimeSprites.h"

#include <map>
#include <mutex>

namespace eng {

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const RuntimeSprites::Sprite>, std::less<>> sprites;
    std::uint64_t next = 0;
    std::uint64_t generation = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::string RuntimeSprites::Add(std::string_view hint, int width, int height,
                                std::vector<unsigned char> rgba) {
    // Each factor is widened before multiplying, so the product is not computed in int. A 2 by 3
    // picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        return {};
    auto sprite = std::make_shared<Sprite>();
    sprite->width = width;
    sprite->height = height;
    sprite->rgba = std::move(rgba);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // The counter is not lowered by Remove, so equal hints still give different names.
    std::string name = std::string(Prefix) + std::string(hint) + "#" + std::to_string(++registry.next);
    registry.sprites[name] = std::move(sprite);
    ++registry.generation;
    return name;
}

void RuntimeSprites::Remove(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (auto found = registry.sprites.find(name); found != registry.sprites.end()) {
        registry.sprites.erase(found);
        ++registry.generation;
    }
}

std::shared_ptr<const RuntimeSprites::Sprite> RuntimeSprites::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.sprites.find(name);
    // The caller shares ownership, so the pixels outlive a Remove made while they are in use.
    return found == registry.sprites.end() ? nullptr : found->second;
}

std::uint64_t RuntimeSprites::Generation() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.generation;
}

std::size_t RuntimeSprites::Count() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.sprites.size();
}

}  // namespace eng
