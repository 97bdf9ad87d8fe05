#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/RenderView.h"

namespace eng {
class Material;
class TerrainRenderer;
}

namespace eng::gl {

// The GL side of the instanced fish: their meshes, texture arrays and per-copy buffer (BakedMeshDraw.cpp).
struct InstancedGpu;

// How much the renderer draws beyond what the frame lists; the quality levels pick one.
struct RenderDetail {
    // Terrain chunks farther than these distances draw every second / every fourth sample.
    float terrainHalfDistance = 160.0f;
    float terrainQuarterDistance = 420.0f;
    int speckCount = 300;
    int godRayCount = 14;
    // Plants move with the current.
    bool sway = true;
    // Caustic light on the floor within this distance of the camera.
    float causticDistance = 120.0f;
    // The world is drawn at this share of the view's width and height, then stretched over it: a software
    // renderer's cost goes with the pixels.
    float renderScale = 1.0f;
};

// What the last frame cost: one draw call per mesh, chunk, pass and particle field.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int terrainChunks = 0;
    int culledByFog = 0;
};

// Draws a frame description with GL 3.3 into the bound framebuffer and viewport. A forward renderer: the
// sky (a gradient with the sun, the moon, stars and clouds; under water the light from above), then the
// opaque queue (terrain chunks shaded sand, rock and silt by slope and depth with caustics, shapes and
// generated models with vertex colours, plants swaying), then the transparent queue farthest first (the
// sea surface as moving waves with foam seen from above, a bright rippled ceiling from below), then the
// particle fields under water (god rays and specks, instanced billboards round the camera). Fog fades all
// of it, darker with depth; a full-screen fog pass of the frame (a material with "_FogColorStart",
// "_FogDistanceStart" and "_FogDistanceEnd") is folded into every surface's fog instead. Needs a current GL context for its whole life.
class SceneRenderer final : public RenderBackend {
public:
    SceneRenderer() = default;
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False (with a log line) when the shaders do not build; Submit then draws nothing. `textures` holds
    // caustics.png; without it (a log line) the floor goes without caustics.
    bool Create(const std::filesystem::path& textures = {});
    // Seconds since start, for the waves, the caustics and the swaying plants, when the frame does not carry
    // the game's time.
    void SetTime(float seconds) { _time = seconds; }
    void SetDetail(const RenderDetail& detail) { _detail = detail; }
    const RenderDetail& Detail() const { return _detail; }
    void Submit(const RenderFrame& frame) override;

    // Terrain meshes built so far; a terrain is built again only when its revision changes.
    int TerrainBuildCount() const { return _terrainBuilds; }
    const RenderStats& Stats() const { return _stats; }

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    // Index ranges into the terrain's one buffer: a chunk at full, half and quarter sampling.
    struct TerrainChunk {
        Vector3 centre{0.0f};
        float radius = 0.0f;
        int first[3] = {0, 0, 0};
        int count[3] = {0, 0, 0};
    };
    struct CachedTerrain {
        const TerrainRenderer* terrain = nullptr;
        std::uint64_t revision = 0;
        long long lastUsedFrame = 0;
        GpuMesh mesh;
        std::vector<TerrainChunk> chunks;
    };
    struct CachedModel {
        std::string name;
        int seed = 0;
        GpuMesh mesh;
    };
    enum class Mode { Lit, Terrain, Model };
    // One program of a family, built with a set of parts compiled in; `frame` is the frame whose shared
    // uniforms it holds.
    struct BuiltProgram {
        unsigned parts = 0;
        unsigned program = 0;
        long long frame = -1;
    };
    struct ProgramFamily {
        const char* vertex = nullptr;
        const char* fragment = nullptr;
        const char* name = "";
        std::vector<BuiltProgram> programs;
    };
    // This frame's directional lights and the lamps nearest the eye.
    struct FrameLights {
        int count = 0;
        Vector3 directions[4]{};
        Vector3 colors[4]{};
        int extraCount = 0;
        Vector3 extraPositions[4]{};
        Vector3 extraDirections[4]{};
        Vector3 extraColors[4]{};
        float extraRanges[4]{};
        float extraCones[4]{};
    };
    struct ChunkDraw {
        float distance = 0.0f;
        int chunk = 0;
    };
    // A range of the water grid's indices between two ring radii and two angles (radians); an outer radius
    // of 0 marks the inner rings, drawn always.
    struct WaterPiece {
        int first = 0;
        int count = 0;
        float inner = 0.0f;
        float outer = 0.0f;
        float from = 0.0f;
        float to = 0.0f;
    };

    void Upload(const std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices, GpuMesh& mesh);
    static void Release(GpuMesh& mesh);
    CachedTerrain& Terrain(const RenderTerrain& terrain);
    const GpuMesh& Model(const std::string& name, int seed);
    void Draw(const RenderFrame& frame);
    void DrawMesh(const GpuMesh& mesh, const glm::mat4& world, Vector3 scale, float stretch, Vector4 color,
                  unsigned parts);
    void DrawSky(bool underWater);
    void DrawWater(const RenderItem& item, bool underWater);
    void DrawParticles(const RenderFrame& frame);
    // The frame's instanced draws (flocks and solitary fish), posed by their baked clips.
    void DrawInstancedMeshes(const RenderFrame& frame);
    // The family's program with `parts`, built on first use (0 when it does not build), bound, and given the
    // frame's shared uniforms on its first use in a frame.
    unsigned Use(ProgramFamily& family, unsigned parts);
    unsigned Variant(ProgramFamily& family, unsigned parts);
    static void ReleasePrograms(ProgramFamily& family);
    // The lit program's parts for a draw of `mode` whose bounds are the sphere round `centre`.
    unsigned LitParts(Mode mode, Vector3 centre, float radius) const;
    void SetSceneUniforms(unsigned program);
    void SetLitUniforms(unsigned program);
    void PrepareLights(const RenderFrame& frame);
    // How much of the sun reaches the sea this frame: 0 at night, about 1 at noon.
    float Sunlight() const { return glm::length(_sunColor) * glm::clamp(-_sunDirection.y * 2.0f, 0.0f, 1.0f); }
    void BuildWaterGrid();
    // Whether any of the piece, round the grid's `origin` and as high as the waves reach, is in the frustum.
    static bool WaterPieceSeen(const Frustum& frustum, Vector3 origin, const WaterPiece& piece);
    // Binds the scaled target for a view of `width` by `height`, making it first; false draws straight.
    bool BeginScaled(int width, int height);
    void ReleaseScaled();

    ProgramFamily _lit;
    ProgramFamily _sky;
    ProgramFamily _water;
    ProgramFamily _particles;
    bool _ready = false;
    unsigned _bound = 0;
    unsigned _emptyVertexArray = 0;
    unsigned _causticTexture = 0;
    unsigned _noiseTexture = 0;
    unsigned _sharpNoiseTexture = 0;
    unsigned _scaledFramebuffer = 0;
    unsigned _scaledColor = 0;
    unsigned _scaledDepth = 0;
    int _scaledWidth = 0;
    int _scaledHeight = 0;
    GpuMesh _primitives[4];
    GpuMesh _waterGrid;
    std::vector<WaterPiece> _waterPieces;
    std::vector<int> _waterCounts;
    std::vector<const void*> _waterOffsets;
    std::vector<CachedTerrain> _terrains;
    std::vector<CachedModel> _models;
    std::shared_ptr<InstancedGpu> _instanced;
    std::vector<ModelVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    MeshData _scratch;
    ModelMesh _modelScratch;
    RenderDetail _detail;
    RenderStats _stats;
    long long _frame = 0;
    // The frame being drawn, and the parts every program of it shares (fog, sea, light counts).
    const RenderFrame* _view = nullptr;
    unsigned _frameParts = 0;
    FrameLights _lights;
    std::vector<ChunkDraw> _chunkOrder;
    bool _causticsOn = false;
    // Under water, all of the surface lies beyond the fog: it is not drawn, the sky stands in for it.
    bool _sealed = false;
    Vector3 _causticLow{1e9f};
    Vector3 _causticHigh{-1e9f};
    Vector3 _causticColor{0.0f};
    int _terrainBuilds = 0;
    float _time = 0.0f;
    // The sea level of this frame and the sun it is lit by, shared by the passes.
    float _waterHeight = 0.0f;
    bool _hasWater = false;
    Vector3 _sunDirection{0.0f, -1.0f, 0.0f};
    Vector3 _sunColor{0.0f};
    int _fogMode = 0;
    Vector3 _fogColor{0.0f};
    float _fogStart = 0.0f;
    float _fogEnd = 1.0f;
    Vector3 _skyTint{0.2f, 0.4f, 0.8f};
    // The zenith darkens with the day: the sky colour carries the day and night, the tint does not.
    Vector3 _daylightTint{1.0f};
    float _exposure = 1.0f;
    float _skyRotation = 0.0f;
};

}  // namespace eng::gl
