#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/RenderView.h"

namespace eng {
class TerrainRenderer;
}

namespace app {

// Draws a frame description with GL 3.3 into the bound framebuffer and viewport: the clear colour, the
// terrains as lit meshes, the primitives, the sea surface see-through from both sides, and exponential fog.
// Needs a current GL context for its whole life.
class SceneRenderer final : public eng::RenderBackend {
public:
    SceneRenderer() = default;
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False (with a log line) when the shaders do not build; Submit then draws nothing.
    bool Create();
    // Seconds since start, for the moving waves on the surface.
    void SetTime(float seconds) { _time = seconds; }
    void Submit(const eng::RenderFrame& frame) override;

    // Terrain meshes built so far; a terrain is built again only when its revision changes.
    int TerrainBuildCount() const { return _terrainBuilds; }

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    struct CachedTerrain {
        const eng::TerrainRenderer* terrain = nullptr;
        std::uint64_t revision = 0;
        long long lastUsedFrame = 0;
        GpuMesh mesh;
    };
    enum class Mode { Lit = 0, Terrain = 1, Surface = 2 };

    void Upload(const eng::MeshData& data, GpuMesh& mesh);
    static void Release(GpuMesh& mesh);
    const GpuMesh& TerrainMesh(const eng::RenderTerrain& terrain);
    void DrawMesh(const GpuMesh& mesh, const glm::mat4& world, eng::Vector3 scale, float stretch,
                  eng::Vector4 color, Mode mode);

    unsigned _program = 0;
    GpuMesh _primitives[4];
    std::vector<CachedTerrain> _terrains;
    eng::MeshData _scratch;
    long long _frame = 0;
    int _terrainBuilds = 0;
    float _time = 0.0f;

    struct Locations {
        int model = -1;
        int normalMatrix = -1;
        int viewProjection = -1;
        int scale = -1;
        int stretch = -1;
        int color = -1;
        int mode = -1;
        int cameraPosition = -1;
        int lightDirections = -1;
        int lightColors = -1;
        int lightCount = -1;
        int ambient = -1;
        int sky = -1;
        int fogEnabled = -1;
        int fogColor = -1;
        int fogDensity = -1;
        int time = -1;
    } _at;
};

}  // namespace app
