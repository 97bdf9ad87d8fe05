/*
 * Reads sprite atlases from disk and answers lookups on them. LoadSpriteAtlases collects the index
 * files of a folder and hands each to LoadSpriteAtlas, which checks the JSON header, decodes the
 * image and then admits the sprites one by one. The image has to be decoded first, because the
 * rectangles are checked against its width and height. An unusable index or image gives false,
 * while a bad sprite only adds to the error text, so a true result can come with a non-empty
 * error.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {

// The map's transparent comparator takes the string_view as it is, with no temporary string. The
// pointer leads into the map and holds only while this atlas and its entry do; an unknown name
// gives null.
const SpriteFrame* SpriteAtlas::Find(std::string_view name) const {
    const auto found = sprites.find(name);
    return found == sprites.end() ? nullptr : &found->second;
}

Vector4 SpriteAtlas::PixelOf(const SpriteFrame& frame, int x, int y) const {
    // Clamping to the frame before adding its origin keeps a sample from reaching a neighbouring
    // sprite: in a frame at x 10 with width 4, x = 7 becomes 3 and reads column 13.
    x = std::clamp(x, 0, frame.width - 1) + frame.x;
    y = std::clamp(y, 0, frame.height - 1) + frame.y;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    // An atlas whose pixels are not loaded gives transparent black here instead of reading past
    // the buffer.
    if (at + 3 >= pixels.size()) return Vector4(0.0f);
    return Vector4(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]) / 255.0f;
}

namespace {

// Accepts only an array of exactly `count` integers from 0 to 65536; a number written as 3.0 is
// refused. On failure `out` may already hold the leading values, so callers drop the entry.
bool ReadInts(const nlohmann::json& value, std::size_t count, int* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number_integer()) return false;
        const auto number = value[i].get<long long>();
        if (number < 0 || number > 65536) return false;
        out[i] = static_cast<int>(number);
    }
    return true;
}

}  // namespace

bool LoadSpriteAtlas(const std::filesystem::path& index, SpriteAtlas& out, std::string& error) {
    // Clears whatever a reused atlas held. `error` is not cleared, so the caller passes an empty
    // string to tell a fault from none.
    out = SpriteAtlas{};
    out.source = index;
    std::ifstream in(index, std::ios::binary);
    if (!in) {
        error = fmt::format("sprite atlas '{}' cannot be opened", index.string());
        return false;
    }
    // The `false` turns parse exceptions off: broken JSON comes back as a discarded value, which
    // the next test catches before any member is read.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object() || document.value("format", 0) != 1 ||
        !document.contains("image") || !document["image"].is_string() || !document.contains("sprites") ||
        !document["sprites"].is_object()) {
        error = fmt::format("sprite atlas '{}' is not an atlas index of format 1", index.string());
        return false;
    }
    const std::string image = document["image"].get<std::string>();
    // The image lies beside its index: a name, never a path.
    if (image.empty() || image.find('/') != std::string::npos || image.find('\\') != std::string::npos ||
        image == "." || image == "..") {
        error = fmt::format("sprite atlas '{}' names its image '{}': only a file beside it is read",
                            index.string(), image);
        return false;
    }
    const std::filesystem::path imagePath = index.parent_path() / image;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file stores; `channels` only receives the
    // file's own count. The deleter frees stb_image's buffer on each way out.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(imagePath.string().c_str(), &out.width, &out.height, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = fmt::format("sprite atlas image '{}' cannot be read: {}", imagePath.string(),
                            stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    out.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(out.width) * out.height * 4);
    std::vector<std::string> faults;
    for (const auto& [name, entry] : document["sprites"].items()) {
        int rect[4] = {};
        int border[4] = {};
        if (!entry.is_object() || !entry.contains("rect") || !ReadInts(entry["rect"], 4, rect)) {
            faults.push_back(fmt::format("'{}' has no rect [x, y, w, h]", name));
            continue;
        }
        // ReadInts caps the numbers at 65536, so these sums cannot overflow an int. Touching the
        // edge is allowed: x 60 with width 4 fits a 64 pixel image.
        if (rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > out.width || rect[1] + rect[3] > out.height) {
            faults.push_back(fmt::format("'{}' lies outside the {}x{} image", name, out.width, out.height));
            continue;
        }
        // The order is left, bottom, right, top, so items 0 and 2 share the width and 1 and 3 the
        // height. They may use all of it: 8 and 8 fit a width of 16. Without a border the zeros
        // stay.
        if (entry.contains("border") &&
            (!ReadInts(entry["border"], 4, border) || border[0] + border[2] > rect[2] ||
             border[1] + border[3] > rect[3])) {
            faults.push_back(fmt::format("'{}' has a border that does not fit it", name));
            continue;
        }
        SpriteFrame frame;
        frame.x = rect[0];
        frame.y = rect[1];
        frame.width = rect[2];
        frame.height = rect[3];
        frame.border = Vector4(border[0], border[1], border[2], border[3]);
        out.sprites.emplace(name, frame);
    }
    if (!faults.empty())
        error = fmt::format("sprite atlas '{}' leaves out: {}", index.string(), fmt::join(faults, "; "));
    return true;
}

std::vector<SpriteAtlas> LoadSpriteAtlases(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> indexes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") indexes.push_back(entry.path());
    if (ec)
        Log::Warning(
            fmt::format("UI sprites: folder '{}' cannot be read: {}", folder.string(), ec.message()));
    // Directory order is unspecified; sorting makes the order of the atlases repeatable.
    std::sort(indexes.begin(), indexes.end());
    std::vector<SpriteAtlas> atlases;
    for (const auto& index : indexes) {
        SpriteAtlas atlas;
        std::string error;
        const bool read = LoadSpriteAtlas(index, atlas, error);
        // Logged whatever the result, since an atlas that was read may still report sprites it
        // left out.
        if (!error.empty()) Log::Error(fmt::format("UI sprites: {}", error));
        if (read) atlases.push_back(std::move(atlas));
    }
    return atlases;
}

}  // namespace eng
