#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class World;

// Texel layouts the baked vertex data comes in: four 16-bit channels read as 0..1.
enum class TextureFormat : int { RGBA16 = 0 };

// A 2D texture whose texels the CPU keeps (the baker's vertex data), four channels a texel.
struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA16;
    std::vector<std::uint16_t> texels;
    bool isReadable = true;

    std::size_t TexelCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

// Elements of one size and format, sampled without filtering and without mipmaps; a backend uploads it again
// when its revision changes.
class Texture2DArray {
public:
    Texture2DArray(int width, int height, int depth, TextureFormat format);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Depth() const { return _depth; }
    TextureFormat Format() const { return _format; }
    bool IsPointFiltered() const { return true; }
    bool HasMipmaps() const { return false; }
    bool IsReadable() const { return _readable; }
    std::uint64_t Revision() const { return _revision; }

    // A GPU copy of mipmap 0 of `source` into `element`; false (logged) when the sizes differ.
    bool CopyElement(const Texture2D& source, int element);
    // Writes pixels read from a texture into `element`; false when they do not fill it.
    bool SetPixels(const std::vector<std::uint16_t>& texels, int element);
    // After SetPixels: the texels count as uploaded, and the CPU copy may go.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool IsApplied() const { return _applied; }

    // Four channels per texel, element after element.
    const std::vector<std::uint16_t>& Texels() const { return _texels; }
    std::size_t ElementTexels() const {
        return static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    }

private:
    int _width;
    int _height;
    int _depth;
    TextureFormat _format;
    std::vector<std::uint16_t> _texels;
    bool _readable = true;
    bool _applied = false;
    std::uint64_t _revision = 1;
};

// What the graphics device can do; tests switch the flags to walk the other paths.
class GraphicsCapabilities {
public:
    explicit GraphicsCapabilities(World&) {}
    bool supportsInstancing = true;
    // Textures can be copied on the GPU (CopyTexture); otherwise through their pixels.
    bool copyTextureSupport = true;
    // Mipmap levels the device skips on every texture; 0 keeps the full size.
    int globalTextureMipmapLimit = 0;
};

// Triangles drawn as a plain vertex list: vertex i of the list is vertex i of the baked clips.
struct BakedMesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector4> colors;
    int VertexCount() const { return static_cast<int>(positions.size()); }
};

// The baked meshes and textures of the content folder, read on first use and kept.
// Files: "BKM1", u32 vertex count, then per vertex three floats and four colour bytes; "BKT1", u32 width,
// u32 height, then four u16 per texel; all little-endian.
class BakedAssetLibrary {
public:
    explicit BakedAssetLibrary(World& world) : _world(world) {}
    void SetContentRoot(std::filesystem::path root) { _root = std::move(root); }
    // The one set, else the content folder the scenes load from.
    std::filesystem::path ContentRoot() const;

    // Null (logged once) when the file is missing, outside the content folder or malformed.
    const BakedMesh* Mesh(std::string_view relative);
    const Texture2D* Texture(std::string_view relative);

    // Kept in the library, for tests and tools that make their own.
    const BakedMesh* Add(BakedMesh mesh);
    const Texture2D* Add(Texture2D texture);

private:
    World& _world;
    std::filesystem::path _root;
    std::map<std::string, std::unique_ptr<BakedMesh>, std::less<>> _meshes;
    std::map<std::string, std::unique_ptr<Texture2D>, std::less<>> _textures;
};

// Reads the two file kinds from bytes; false with `why` on anything malformed.
bool ParseBakedMesh(const std::string& bytes, BakedMesh& mesh, std::string& why);
bool ParseBakedTexture(const std::string& bytes, Texture2D& texture, std::string& why);

// One baked clip: the vertex positions of its frames in textures, decoded by `animScalar`.
class BakedMeshAnimation : public Component {
    ENG_COMPONENT("BakedMeshAnimation")

public:
    std::string animationName;
    float playbackSpeed = 1.0f;
    // 0 default, 1 once, 2 loop, 4 ping-pong, 8 clamp forever.
    int wrapMode = 2;
    float length = 1.0f;
    int vertexCount = 0;
    // The baked frames.
    int totalFrames = 0;
    int textureCount = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    Vector3 animScalar{1.0f};
    // Content files of the textures, in order; resolved through the library.
    std::vector<std::string> textureFiles;
    // Set by tests and tools, or resolved from textureFiles.
    std::vector<const Texture2D*> textures;

    void VisitFields(FieldVisitor& visitor) override;
    void CheckContent(std::vector<std::string>& faults) const override;
    int TotalFrames() const { return totalFrames; }
    bool IsLooping() const { return wrapMode == 2 || wrapMode == 4; }
    // The textures, reading textureFiles on first use; an entry that does not load stays null.
    const std::vector<const Texture2D*>& Textures();
};

// The look an instanced mesh is drawn with.
struct InstancedMaterial {
    Vector4 color{1.0f};
    // "_AnimTextures": set on the first level's material only.
    const Texture2DArray* animTextures = nullptr;
    // The mesh bends by the baked clips (first level) or by a plain tail beat (the light one).
    bool baked = true;
};

// One instanced draw of a frame: a mesh with one matrix and seven vectors a copy. The arrays belong to the
// caller and must live until the frame is drawn.
struct RenderInstancedDraw {
    const BakedMesh* mesh = nullptr;
    const InstancedMaterial* material = nullptr;
    const glm::mat4* matrices = nullptr;
    int count = 0;
    // "_AnimTimeInfo", "_AnimInfo", "_AnimScalar", "_CrossfadeData", "_CrossfadeAnimTimeInfo",
    // "_CrossfadeAnimInfo", "_CrossfadeAnimScalar".
    const Vector4* vectors[7] = {};
    bool castShadows = false;
    bool receiveShadows = false;
};

// The instanced draws asked for in the current frame, as Graphics.DrawMeshInstanced would queue them; the
// frame's view takes the ones asked for in its frame.
class InstancedDrawQueue {
public:
    explicit InstancedDrawQueue(World& world) : _world(world) {}
    void DrawMeshInstanced(const RenderInstancedDraw& draw);
    // The draws of the frame now running; older ones are dropped.
    const std::vector<RenderInstancedDraw>& CurrentDraws();
    int DrawsThisFrame() { return static_cast<int>(CurrentDraws().size()); }

private:
    World& _world;
    std::int64_t _frame = -1;
    std::vector<RenderInstancedDraw> _draws;
};

}  // namespace eng
