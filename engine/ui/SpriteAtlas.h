#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// One sprite of an atlas: its pixels in the atlas image (x right, y down from the top-left) and, for a
// sprite that stretches, its nine-slice border in sprite pixels (left, bottom, right, top).
struct SpriteFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Vector4 border{0.0f};
    bool HasBorder() const { return border != Vector4(0.0f); }
};

// An atlas of the UI's sprites: <name>.json ({"format": 1, "image": "<file>.png", "sprites": {"Name":
// {"rect": [x, y, w, h], "border": [l, b, r, t]}}}) beside its PNG. A scene names a sprite by its name; the
// desktop draws it, the headless runtime keeps only the name.
struct SpriteAtlas {
    std::filesystem::path source;
    int width = 0;
    int height = 0;
    // RGBA, 8 bits a channel, rows from the top.
    std::vector<unsigned char> pixels;
    std::map<std::string, SpriteFrame, std::less<>> sprites;

    const SpriteFrame* Find(std::string_view name) const;
    // The colour of one pixel of a sprite (0..1), `at` in sprite pixels from its top-left.
    Vector4 PixelOf(const SpriteFrame& frame, int x, int y) const;
};

// Reads one atlas. False, with the reason in `error`, when the index or the image cannot be read; a sprite
// whose rectangle or border does not fit the image is left out with a line in `error` too.
bool LoadSpriteAtlas(const std::filesystem::path& index, SpriteAtlas& out, std::string& error);
// Every atlas (*.json, in name order) of a folder; faults are logged and their atlases left out.
std::vector<SpriteAtlas> LoadSpriteAtlases(const std::filesystem::path& folder);

}  // namespace eng
