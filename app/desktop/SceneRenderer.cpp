/*
 * Turns a frame description into GL draw calls with a single shader program whose uMode uniform
 * picks the look of terrain, water surface or plain shape. Create builds the program and uploads
 * the four primitive meshes, and has to succeed before Submit draws more than the clear colour.
 * Submit sets the uniforms shared by the whole frame, draws terrains, then items, and puts the GL
 * state back. Terrain meshes are built on demand, cached by terrain pointer and revision, and
 * released after going undrawn for a while. Terrains and primitives share one scratch mesh for
 * building and one upload path.
 */
#include "app/desktop/SceneRenderer.h"

// Has to stand before the GL header, which declares the functions themselves, not just their
// pointer types, only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/GlProgram.h"
#include "engine/render/TerrainRenderer.h"

namespace app {

namespace {

// Has to match the array sizes of uLightDirections and uLightColors in the fragment shader, since
// Submit uploads both arrays at this full length.
constexpr int kMaxLights = 2;
// A terrain out of view for this many frames gives its mesh back.
constexpr long long kTerrainKeepFrames = 600;

// The attribute locations 0, 1 and 2 are the ones Upload sets up. Size and stretch act in local
// space, before uModel, so one unit mesh serves every size. Normals are divided by the size: with
// a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), which stays perpendicular to the
// widened face. The lower bound of 1e-4 avoids a division by zero for a flat shape.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aStretch;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uScale;
uniform float uStretch;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec3 local = aPosition * uScale + vec3(0.0, aStretch * uStretch, 0.0);
    // Normals of a stretched shape lean the other way than its positions.
    vec3 normal = aNormal / max(abs(uScale), vec3(1e-4));
    vec4 world = uModel * vec4(local, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * normal;
    gl_Position = uViewProjection * world;
}
)";

// The numbers tested in uMode are the values of the Mode enum, so both change together. Terrain
// blends by slope: n.y of 0.7 lies halfway between 0.55 and 0.85 and gives an even mix of rock and
// sand. Seen from below, the surface sets glow to 1, which bypasses ambient and diffuse light;
// highlights are added on top either way. Fog also pulls alpha towards 1, so a distant surface
// fades into the fog colour instead of showing what lies behind it: density 0.02 at distance 50
// keeps exp(-1), about 37 percent, of the colour.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uMode;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirections[2];
uniform vec3 uLightColors[2];
uniform int uLightCount;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform int uFogEnabled;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uTime;
out vec4 fragColor;

vec3 Diffuse(vec3 n) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) light += uLightColors[i] * max(dot(n, -uLightDirections[i]), 0.0);
    return light;
}

void main() {
    vec3 n = normalize(vNormal);
    // Both sides of a face are drawn; the back one is lit as if it faced the viewer.
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 base = uColor.rgb;
    float alpha = uColor.a;
    vec3 extra = vec3(0.0);
    // How much of the colour is its own light rather than lit by the scene.
    float glow = 0.0;
    if (uMode == 1) {
        // Sand on the flats, darker rock where it is steep, and faint ripples.
        float flatness = smoothstep(0.55, 0.85, n.y);
        base = mix(base * vec3(0.50, 0.48, 0.46), base, flatness);
        float ripple = sin(vWorld.x * 0.9 + sin(vWorld.z * 0.35) * 2.0) * 0.5 + 0.5;
        base *= 0.9 + 0.1 * ripple;
    } else if (uMode == 2) {
        vec2 p = vWorld.xz;
        vec3 wave = vec3(0.06 * sin(p.x * 0.45 + uTime * 1.3) + 0.04 * sin(p.y * 0.8 - uTime * 0.9), 0.0,
                         0.06 * cos(p.y * 0.5 + uTime * 1.1) + 0.04 * cos(p.x * 0.7 + uTime * 0.7));
        n = normalize(n + wave * sign(n.y));
        float facing = max(dot(n, toEye), 0.0);
        float fresnel = pow(1.0 - facing, 4.0);
        bool below = uCameraPosition.y < vWorld.y;
        if (below) {
            // From below the surface glows with the daylight coming through it.
            vec3 daylight = vec3(0.0);
            for (int i = 0; i < uLightCount; ++i) daylight += uLightColors[i];
            base = mix(base, uSky, 0.55) + 0.3 * daylight;
            glow = 1.0;
            alpha = mix(alpha, 1.0, fresnel);
        } else {
            base = mix(base, uSky, fresnel * 0.7);
            alpha = mix(alpha, 1.0, fresnel * 0.6);
        }
        for (int i = 0; i < uLightCount; ++i) {
            vec3 halfway = normalize(-uLightDirections[i] + toEye);
            extra += uLightColors[i] * pow(max(dot(n, halfway), 0.0), 80.0) * (below ? 0.3 : 0.8);
        }
    } else {
        for (int i = 0; i < uLightCount; ++i) {
            vec3 halfway = normalize(-uLightDirections[i] + toEye);
            extra += uLightColors[i] * pow(max(dot(n, halfway), 0.0), 24.0) * 0.12;
        }
    }
    vec3 colour = mix(base * (uAmbient + Diffuse(n)), base, glow) + extra;
    if (uFogEnabled == 1) {
        float kept = exp(-uFogDensity * length(uCameraPosition - vWorld));
        colour = mix(uFogColor, colour, kept);
        alpha = mix(1.0, alpha, kept);
    }
    fragColor = vec4(colour, alpha);
}
)";

}  // namespace

// Release skips handles that are 0, so this also works when Create failed or was never called.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& mesh : _primitives) Release(mesh);
    for (CachedTerrain& cached : _terrains) Release(cached.mesh);
    if (_program) glDeleteProgram(_program);
}

// Uniform locations are looked up once here and stay valid as long as the program is not linked
// again. A name the linked program does not use yields -1, which the glUniform calls ignore.
bool SceneRenderer::Create() {
    _program = BuildGlProgram(kVertexSource, kFragmentSource, "scene");
    if (!_program) return false;
    _at.model = glGetUniformLocation(_program, "uModel");
    _at.normalMatrix = glGetUniformLocation(_program, "uNormalMatrix");
    _at.viewProjection = glGetUniformLocation(_program, "uViewProjection");
    _at.scale = glGetUniformLocation(_program, "uScale");
    _at.stretch = glGetUniformLocation(_program, "uStretch");
    _at.color = glGetUniformLocation(_program, "uColor");
    _at.mode = glGetUniformLocation(_program, "uMode");
    _at.cameraPosition = glGetUniformLocation(_program, "uCameraPosition");
    _at.lightDirections = glGetUniformLocation(_program, "uLightDirections");
    _at.lightColors = glGetUniformLocation(_program, "uLightColors");
    _at.lightCount = glGetUniformLocation(_program, "uLightCount");
    _at.ambient = glGetUniformLocation(_program, "uAmbient");
    _at.sky = glGetUniformLocation(_program, "uSky");
    _at.fogEnabled = glGetUniformLocation(_program, "uFogEnabled");
    _at.fogColor = glGetUniformLocation(_program, "uFogColor");
    _at.fogDensity = glGetUniformLocation(_program, "uFogDensity");
    _at.time = glGetUniformLocation(_program, "uTime");
    // The enum value of a shape is its index in _primitives; Submit picks meshes by the same
    // number.
    for (int shape = 0; shape < 4; ++shape) {
        eng::BuildPrimitiveMesh(static_cast<eng::PrimitiveShape>(shape), _scratch);
        Upload(_scratch, _primitives[shape]);
    }
    _scratch.Clear();
    return true;
}

// Creates the GL objects on first use and afterwards only replaces their contents, so a terrain
// with a new revision keeps its handles.
void SceneRenderer::Upload(const eng::MeshData& data, GpuMesh& mesh) {
    if (!mesh.vertexArray) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
    }
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(eng::MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first; DrawMesh later binds the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(eng::MeshVertex));
    glEnableVertexAttribArray(0);
    // Captures the buffer currently bound to GL_ARRAY_BUFFER along with the layout, so the vertex
    // buffer must be bound by now.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::MeshVertex, stretch)));
    // Unbound so that a later index buffer binding elsewhere cannot change this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
}

void SceneRenderer::Release(GpuMesh& mesh) {
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    // Zeroed handles make a second Release harmless and let Upload create new objects.
    mesh = GpuMesh{};
}

// Finds or adds the cache entry and rebuilds its mesh when the revision differs. The reference
// points into _terrains and holds only until the next call, which may grow the vector; Submit
// draws with it at once.
const SceneRenderer::GpuMesh& SceneRenderer::TerrainMesh(const eng::RenderTerrain& terrain) {
    auto it = std::find_if(_terrains.begin(), _terrains.end(),
                           [&](const CachedTerrain& cached) { return cached.terrain == terrain.terrain; });
    if (it == _terrains.end()) {
        _terrains.push_back(CachedTerrain{terrain.terrain, 0, 0, {}});
        it = _terrains.end() - 1;
    }
    if (it->revision != terrain.revision) {
        eng::BuildTerrainMesh(*terrain.terrain, _scratch);
        Upload(_scratch, it->mesh);
        it->revision = terrain.revision;
        ++_terrainBuilds;
    }
    // Marks the mesh as in use, which the clean-up at the end of Submit goes by.
    it->lastUsedFrame = _frame;
    return it->mesh;
}

// Expects the program to be in use already, as Submit arranges. Size and stretch come apart from
// the world matrix because the shader applies them before it.
void SceneRenderer::DrawMesh(const GpuMesh& mesh, const glm::mat4& world, eng::Vector3 scale, float stretch,
                             eng::Vector4 color, Mode mode) {
    if (mesh.indexCount == 0) return;
    // The inverse transpose keeps normals perpendicular under uneven scaling in the world matrix;
    // the fragment shader restores their length.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
    glUniformMatrix4fv(_at.model, 1, GL_FALSE, glm::value_ptr(world));
    glUniformMatrix3fv(_at.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3fv(_at.scale, 1, glm::value_ptr(scale));
    glUniform1f(_at.stretch, stretch);
    glUniform4fv(_at.color, 1, glm::value_ptr(color));
    glUniform1i(_at.mode, static_cast<int>(mode));
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::Submit(const eng::RenderFrame& frame) {
    ++_frame;
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera or program the frame is just the clear colour, and the terrain clean-up
    // below is skipped too.
    if (!frame.hasCamera || !_program) return;

    glUseProgram(_program);
    glUniformMatrix4fv(_at.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.camera.viewProjection));
    glUniform3fv(_at.cameraPosition, 1, glm::value_ptr(frame.camera.position));
    eng::Vector3 directions[kMaxLights]{};
    eng::Vector3 colors[kMaxLights]{};
    // Lights past the second are dropped, in the order the frame lists them.
    const int lightCount = std::min(static_cast<int>(frame.lights.size()), kMaxLights);
    for (int i = 0; i < lightCount; ++i) {
        directions[i] = glm::normalize(frame.lights[i].direction);
        colors[i] = frame.lights[i].color * frame.lights[i].intensity;
    }
    // Passes the address of the first vector and reads on through the array; unused entries are
    // zero, and the shader stops at uLightCount.
    glUniform3fv(_at.lightDirections, kMaxLights, glm::value_ptr(directions[0]));
    glUniform3fv(_at.lightColors, kMaxLights, glm::value_ptr(colors[0]));
    glUniform1i(_at.lightCount, lightCount);
    glUniform3fv(_at.ambient, 1, glm::value_ptr(eng::Vector3(frame.ambientColor)));
    glUniform3fv(_at.sky, 1, glm::value_ptr(eng::Vector3(frame.skyColor)));
    glUniform1i(_at.fogEnabled, frame.fogEnabled ? 1 : 0);
    glUniform3fv(_at.fogColor, 1, glm::value_ptr(eng::Vector3(frame.fogColor)));
    glUniform1f(_at.fogDensity, frame.fogDensity);
    glUniform1f(_at.time, _time);

    // Closed shapes and the seabed could be culled, but the surface is seen from both sides and some
    // shapes stand open (a plane); depth testing alone keeps every case right.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const eng::RenderTerrain& terrain : frame.terrains)
        DrawMesh(TerrainMesh(terrain), terrain.world, eng::Vector3(1.0f), 0.0f, terrain.color, Mode::Terrain);

    bool blending = false;
    for (const eng::RenderItem& item : frame.items) {
        // The switch happens once and lasts for the rest of the loop, so the frame has to list
        // opaque items before translucent ones: an opaque item after the switch would no longer
        // write depth.
        if (item.translucent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Translucent items are still tested against the opaque depth but do not write their
            // own, so one cannot cut out another drawn after it.
            glDepthMask(GL_FALSE);
        }
        const int shape = std::clamp(static_cast<int>(item.shape), 0, 3);
        eng::Vector3 scale = item.size;
        float stretch = 0.0f;
        // A capsule grows by moving its ends apart, which keeps them round where scaling y would
        // flatten or lengthen them. Size x 1 and y 3 give a scale of 1 and a stretch of 1; when y
        // is no larger than x, the stretch is 0.
        if (item.shape == eng::PrimitiveShape::Capsule) {
            scale = eng::Vector3(item.size.x, item.size.x, item.size.z);
            stretch = std::max(0.0f, (item.size.y - item.size.x) * 0.5f);
        }
        DrawMesh(_primitives[shape], item.world, scale, stretch, item.color,
                 item.surface ? Mode::Surface : Mode::Lit);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth writes have to be on again before the next frame, because glClear leaves the depth
    // buffer untouched while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // Runs after drawing, so terrains of this frame have an age of 0. One last drawn in frame 100
    // is released in frame 700, and is built again if it returns. GpuMesh frees nothing by itself,
    // so Release must run before the entry is erased.
    std::erase_if(_terrains, [this](CachedTerrain& cached) {
        if (_frame - cached.lastUsedFrame < kTerrainKeepFrames) return false;
        Release(cached.mesh);
        return true;
    });
}

}  // namespace app
