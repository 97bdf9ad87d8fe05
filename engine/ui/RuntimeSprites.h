#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Sprites made while the game runs from decoded pictures (downloaded catalog images). Each gets a name of
// its own that an Image shows like an atlas sprite's; the desktop makes its texture the first time it draws
// it, the headless runtime keeps only the name. Any thread may add; names are never reused.
class RuntimeSprites {
public:
    static constexpr std::string_view Prefix = "runtime:";

    struct Sprite {
        int width = 0;
        int height = 0;
        // RGBA, 8 bits a channel, rows from the top.
        std::vector<unsigned char> rgba;
    };

    // The new sprite's name ("runtime:" + hint + "#" + a number); empty when the pixels do not fit the size.
    static std::string Add(std::string_view hint, int width, int height, std::vector<unsigned char> rgba);
    static void Remove(std::string_view name);
    static std::shared_ptr<const Sprite> Find(std::string_view name);
    static bool IsRuntimeName(std::string_view name) { return name.starts_with(Prefix); }
    // Changes with every Add and Remove, so a drawer can drop textures of removed sprites.
    static std::uint64_t Generation();
    static std::size_t Count();
};

}  // namespace eng
