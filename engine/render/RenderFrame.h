#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/render/BakedMesh.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

class Camera;
class DirectionalLight;
class Material;
class ParticleField;
class ShaderGlobals;
class TerrainRenderer;

// The camera a frame is seen through, with its matrices for the view's aspect.
struct RenderCamera {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    float aspect = 1.0f;
};

struct RenderLight {
    // The way the light travels.
    Vector3 direction{0.0f, -1.0f, 0.0f};
    Vector3 color{1.0f};
    float intensity = 1.0f;
    const DirectionalLight* light = nullptr;
    // This one is RenderSettings' sun.
    bool isSun = false;
};

// A point or spot light; `type` as AdditionalLightType.
struct RenderAdditionalLight {
    int type = 0;
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
};

struct RenderParticleField {
    const ParticleField* field = nullptr;
    Vector3 centre{0.0f};
    Vector3 boxSize{1.0f};
    int count = 0;
    Vector2 particleSize{0.1f};
    Vector4 color{1.0f};
    const Material* material = nullptr;
};

// One primitive to draw. `world` is its object's matrix; the shape's size is applied on top of it.
struct RenderItem {
    const MeshRenderer* renderer = nullptr;
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector4 color{1.0f};
    Vector3 size{1.0f};
    bool surface = false;
    bool translucent = false;
    const Material* material = nullptr;
    // The material's queue (Geometry or Transparent without one); items are drawn in queue order.
    int renderQueue = 2000;
    glm::mat4 world{1.0f};
    // Of the bounding sphere's centre, along the camera's forward axis.
    float viewDepth = 0.0f;
};

struct RenderTerrain {
    const TerrainRenderer* terrain = nullptr;
    std::uint64_t revision = 0;
    Vector4 color{1.0f};
    const Material* material = nullptr;
    glm::mat4 world{1.0f};
};

// Everything one frame of the world shows, as a backend draws it: what to clear to, the look of the scene,
// the terrains, then the primitives in drawing order: by render queue, solid and alpha-tested ones in waking
// order within a queue, see-through ones (queues above GeometryLast) from the farthest to the nearest;
// particle fields after them. Materials and the shader globals are read through the pointers while the
// frame is drawn.
struct RenderFrame {
    // False while no camera looks at the world (during loading): nothing of the world is drawn.
    bool hasCamera = false;
    RenderCamera camera;
    Vector4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    bool fogEnabled = false;
    Vector4 fogColor{0.0f};
    float fogDensity = 0.0f;
    Vector4 ambientColor{0.0f};
    Vector4 skyColor{0.0f};
    int additionalLightsCount = 0;
    // 0 as DepthCopyMode::AfterTransparents.
    int depthCopyMode = 0;
    const Material* skybox = nullptr;
    const ShaderGlobals* globals = nullptr;
    std::vector<RenderLight> lights;
    std::vector<RenderAdditionalLight> additionalLights;
    std::vector<RenderParticleField> particleFields;
    // Full-screen passes to draw after the alpha-tested queue, in waking order.
    std::vector<const Material*> screenPasses;

    std::vector<RenderTerrain> terrains;
    std::vector<RenderItem> items;
    // Meshes drawn many times in one call (the fish of a flock), as the frame's code asked for them.
    std::vector<RenderInstancedDraw> instancedDraws;
    // Renderers that were live but outside the view.
    int culledCount = 0;

    void Clear();
};

}  // namespace eng
