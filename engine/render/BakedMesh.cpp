/*
 * Turns baked content files into meshes and textures in memory, and holds the current frame's
 * instanced draws. A library lookup tries its cache, then reads and parses the file and stores the
 * outcome, failures included. BakedMeshAnimation resolves its texture names through that library
 * and keeps the raw pointers. A texture array gathers equal-sized textures in one block of texels
 * and raises its revision when a backend should upload again. The draw queue empties itself once
 * the world's frame count moves on.
 */
#include "engine/render/BakedMesh.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Keeps baked files from growing past what a fish could need: a corrupt header must not allocate gigabytes.
constexpr std::uint32_t kMaxVertices = 1u << 20;
constexpr std::uint32_t kMaxTextureSide = 4096;

// Assembles the value byte by byte, so the result does not depend on the machine's byte order: 2C
// 01 00 00 gives 300. The unsigned char cast stops bytes from 0x80 up being sign-extended. Callers
// must have checked that four bytes exist at this offset.
std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    const auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

float ReadFloat(const std::string& bytes, std::size_t at) {
    const std::uint32_t bits = ReadU32(bytes, at);
    float value = 0.0f;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A name of the content folder: relative, without climbing out of it.
bool SafeRelative(std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path name(relative);
    // Joining a folder with an absolute path discards the folder, so rooted names are refused
    // before ReadFile joins them.
    if (name.has_root_path()) return false;
    for (const std::filesystem::path& part : name)
        if (part == "..") return false;
    return true;
}

// On failure `why` holds a phrase that the library's log line prints after the file name, and
// `bytes` is left untouched.
bool ReadFile(const std::filesystem::path& root, std::string_view relative, std::string& bytes,
              std::string& why) {
    if (!SafeRelative(relative)) {
        why = "expected a file inside the content folder";
        return false;
    }
    std::ifstream file(root / std::filesystem::path(relative), std::ios::binary);
    if (!file) {
        why = "cannot be opened";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    return true;
}

}  // namespace

// Negative sizes become 0. Texels start zeroed with four channels each, so 3 elements of 4x2 hold
// 4 * 2 * 3 * 4 = 96 values.
Texture2DArray::Texture2DArray(int width, int height, int depth, TextureFormat format)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _depth(std::max(depth, 0)), _format(format) {
    _texels.assign(ElementTexels() * static_cast<std::size_t>(_depth) * 4, 0);
}

// Takes effect at once: the revision rises here without a call to Apply, and a closed SetPixels
// does not block it. Element 2 of a 4x2 array starts at value 8 * 4 * 2 = 64.
bool Texture2DArray::CopyElement(const Texture2D& source, int element) {
    if (element < 0 || element >= _depth || source.width != _width || source.height != _height ||
        source.texels.size() != ElementTexels() * 4) {
        Log::Error(fmt::format(
            "Texture2DArray.CopyElement. '{}' is {}x{}, the array {}x{} with {} elements (element {})",
            source.name, source.width, source.height, _width, _height, _depth, element));
        return false;
    }
    std::copy(source.texels.begin(), source.texels.end(),
              _texels.begin() +
                  static_cast<std::ptrdiff_t>(ElementTexels() * 4 * static_cast<std::size_t>(element)));
    ++_revision;
    return true;
}

// Leaves the revision alone, so several elements can be written and then published by one Apply.
// Failure is not logged, and it is certain once Apply has made the array no longer readable.
bool Texture2DArray::SetPixels(const std::vector<std::uint16_t>& texels, int element) {
    if (!_readable || element < 0 || element >= _depth || texels.size() != ElementTexels() * 4) return false;
    std::copy(texels.begin(), texels.end(),
              _texels.begin() +
                  static_cast<std::ptrdiff_t>(ElementTexels() * 4 * static_cast<std::size_t>(element)));
    _applied = false;
    return true;
}

void Texture2DArray::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    _applied = true;
    ++_revision;
    // The backend still uploads from the kept texels; "no longer readable" only closes SetPixels.
    if (makeNoLongerReadable) _readable = false;
}

bool ParseBakedMesh(const std::string& bytes, BakedMesh& mesh, std::string& why) {
    if (bytes.size() < 8 || bytes.compare(0, 4, "BKM1") != 0) {
        why = "is not a baked mesh (BKM1)";
        return false;
    }
    const std::uint32_t count = ReadU32(bytes, 4);
    constexpr std::size_t kStride = 16;
    // The length must match exactly, which keeps the reads below in bounds: 3 vertices need 8 + 3
    // * 16 = 56 bytes. A count that is not a multiple of 3 would end in an incomplete triangle. A
    // count of 0 is accepted.
    if (count > kMaxVertices || bytes.size() != 8 + static_cast<std::size_t>(count) * kStride ||
        count % 3 != 0) {
        why = fmt::format("holds {} bytes for {} vertices", bytes.size(), count);
        return false;
    }
    mesh.positions.resize(count);
    mesh.colors.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 8 + static_cast<std::size_t>(i) * kStride;
        mesh.positions[i] = {ReadFloat(bytes, at), ReadFloat(bytes, at + 4), ReadFloat(bytes, at + 8)};
        const auto c = [&](int k) {
            return static_cast<float>(static_cast<unsigned char>(bytes[at + 12 + k])) / 255.0f;
        };
        mesh.colors[i] = {c(0), c(1), c(2), c(3)};
        // The mesh is already partly filled when this fails, so a caller has to discard it, as
        // BakedAssetLibrary::Mesh does.
        if (!std::isfinite(mesh.positions[i].x) || !std::isfinite(mesh.positions[i].y) ||
            !std::isfinite(mesh.positions[i].z)) {
            why = fmt::format("vertex {} is not a finite point", i);
            return false;
        }
    }
    return true;
}

bool ParseBakedTexture(const std::string& bytes, Texture2D& texture, std::string& why) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "BKT1") != 0) {
        why = "is not a baked texture (BKT1)";
        return false;
    }
    const std::uint32_t width = ReadU32(bytes, 4);
    const std::uint32_t height = ReadU32(bytes, 8);
    // Unlike an empty mesh, a texture with a zero side is refused. Each texel takes four 16-bit
    // channels, so 2x2 texels need 12 + 4 * 8 = 44 bytes.
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide ||
        bytes.size() != 12 + static_cast<std::size_t>(width) * height * 8) {
        why = fmt::format("holds {} bytes for {}x{} texels", bytes.size(), width, height);
        return false;
    }
    texture.width = static_cast<int>(width);
    texture.height = static_cast<int>(height);
    texture.format = TextureFormat::RGBA16;
    texture.texels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < texture.texels.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bytes[12 + i * 2]);
        const auto hi = static_cast<unsigned char>(bytes[12 + i * 2 + 1]);
        texture.texels[i] = static_cast<std::uint16_t>(lo | (hi << 8));
    }
    return true;
}

// With no root set and no SceneManager the path is empty, and names then resolve against the
// working directory.
std::filesystem::path BakedAssetLibrary::ContentRoot() const {
    if (!_root.empty()) return _root;
    const SceneManager* scenes = _world.FindService<SceneManager>();
    return scenes ? scenes->ContentDir() : std::filesystem::path();
}

// A failed load is stored as a null entry, so the file is neither tried nor logged again. Cached
// names ignore a later change of root, so the root has to be set before the first lookup.
const BakedMesh* BakedAssetLibrary::Mesh(std::string_view relative) {
    // The map's std::less<> comparator lets this search use the string_view without building a
    // string.
    if (auto it = _meshes.find(relative); it != _meshes.end()) return it->second.get();
    auto mesh = std::make_unique<BakedMesh>();
    mesh->name = std::string(relative);
    std::string bytes;
    std::string why;
    if (!ReadFile(ContentRoot(), relative, bytes, why) || !ParseBakedMesh(bytes, *mesh, why)) {
        Log::Error(fmt::format("Baked mesh '{}' {}; it is not drawn", relative, why));
        mesh.reset();
    }
    const BakedMesh* result = mesh.get();
    _meshes.emplace(std::string(relative), std::move(mesh));
    return result;
}

const Texture2D* BakedAssetLibrary::Texture(std::string_view relative) {
    if (auto it = _textures.find(relative); it != _textures.end()) return it->second.get();
    auto texture = std::make_unique<Texture2D>();
    texture->name = std::string(relative);
    std::string bytes;
    std::string why;
    if (!ReadFile(ContentRoot(), relative, bytes, why) || !ParseBakedTexture(bytes, *texture, why)) {
        Log::Error(fmt::format("Baked texture '{}' {}", relative, why));
        texture.reset();
    }
    const Texture2D* result = texture.get();
    _textures.emplace(std::string(relative), std::move(texture));
    return result;
}

// Replaces any entry of the same name, even the null left by a failed load. Pointers handed out
// earlier for that name dangle afterwards.
const BakedMesh* BakedAssetLibrary::Add(BakedMesh mesh) {
    const std::string name = mesh.name;
    auto& slot = _meshes[name];
    slot = std::make_unique<BakedMesh>(std::move(mesh));
    return slot.get();
}

const Texture2D* BakedAssetLibrary::Add(Texture2D texture) {
    const std::string name = texture.name;
    auto& slot = _textures[name];
    slot = std::make_unique<Texture2D>(std::move(texture));
    return slot.get();
}

void BakedMeshAnimation::VisitFields(FieldVisitor& visitor) {
    visitor.Field("animationName", animationName);
    visitor.Field("playbackSpeed", playbackSpeed);
    visitor.Field("wrapMode", wrapMode);
    visitor.Field("length", length);
    visitor.Field("vertexCount", vertexCount);
    visitor.Field("totalFrames", totalFrames);
    visitor.Field("textureCount", textureCount);
    visitor.Field("textureWidth", textureWidth);
    visitor.Field("textureHeight", textureHeight);
    visitor.Field("animScalar", animScalar);
    visitor.Field("textures", textureFiles);
}

void BakedMeshAnimation::CheckContent(std::vector<std::string>& faults) const {
    // The negated test reports NaN too.
    if (!(length > 0.0f)) faults.push_back(fmt::format("length {} is not above 0", length));
    if (textureCount != static_cast<int>(textureFiles.size()))
        faults.push_back(fmt::format("textureCount {} but {} textures", textureCount, textureFiles.size()));
}

const std::vector<const Texture2D*>& BakedMeshAnimation::Textures() {
    // Textures that were set directly win over the file list. A failed file still adds its null,
    // which keeps the indices in step with textureFiles.
    if (textures.empty() && !textureFiles.empty()) {
        BakedAssetLibrary& library = GetWorld().Service<BakedAssetLibrary>();
        for (const std::string& file : textureFiles) textures.push_back(library.Texture(file));
    }
    return textures;
}

// The first draw of a new frame throws out the previous frame's list, so nobody has to clear the
// queue.
void InstancedDrawQueue::DrawMeshInstanced(const RenderInstancedDraw& draw) {
    const std::int64_t frame = _world.GetClock().FrameCount();
    if (frame != _frame) {
        _draws.clear();
        _frame = frame;
    }
    _draws.push_back(draw);
}

const std::vector<RenderInstancedDraw>& InstancedDrawQueue::CurrentDraws() {
    // Covers a frame in which nothing was drawn, where the old list would otherwise show again.
    // _frame stays as it is, and the next DrawMeshInstanced updates it.
    if (_world.GetClock().FrameCount() != _frame) _draws.clear();
    return _draws;
}

}  // namespace eng
