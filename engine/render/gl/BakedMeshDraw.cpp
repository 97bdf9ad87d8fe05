// The instanced fish: one draw per flock (or per solitary fish), every copy posed in the vertex shader from
// the baked clip textures by its own seven vectors and the shader's global time.
#include "engine/render/gl/SceneRenderer.h"

// glcorearb.h declares the GL calls as plain functions if this macro stands before the include;
// without it the header gives pointer types alone and the calls below do not compile.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/BakedMesh.h"
#include "engine/render/gl/GlProgram.h"

namespace eng::gl {

namespace {

// Locations 0 and 1 advance per vertex, 2 to 12 per copy, in the order of InstanceData. Fetch
// counts vertices by gl_VertexID, so the buffer must keep the mesh's vertex order and be drawn
// unindexed from 0. With 64 by 64 textures and 1000 vertices, frame 5 of vertex 10 is index 5010:
// one texture on, remainder 914, texel (18, 14). Wrap mode 2 repeats and 4 runs back and forth, so
// t = 1.25 reads 0.75. During a crossfade the weight rises from the second clip's pose to the
// first's over iCrossfadeData.z seconds.
constexpr const char* kFishVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iAnimTimeInfo;
layout(location = 7) in vec4 iAnimInfo;
layout(location = 8) in vec4 iAnimScalar;
layout(location = 9) in vec4 iCrossfadeData;
layout(location = 10) in vec4 iCrossfadeAnimTimeInfo;
layout(location = 11) in vec4 iCrossfadeAnimInfo;
layout(location = 12) in vec4 iCrossfadeAnimScalar;
uniform mat4 uViewProjection;
uniform float uTime;
uniform int uBaked;
uniform sampler2DArray _AnimTextures;
out vec3 vWorld;
out vec4 vColor;

// The position of this vertex in baked frame `frame` of the clip that `info` describes. The clip's first
// texture sits in element info.x - 1; its frames run on through the clip's textures, texel after texel.
vec3 Fetch(int frame, vec4 info, vec4 scalar) {
    ivec3 size = textureSize(_AnimTextures, 0);
    int perTexture = size.x * size.y;
    int index = frame * int(info.y) + gl_VertexID;
    int layer = int(info.x) - 1 + index / perTexture;
    int within = index - (index / perTexture) * perTexture;
    vec3 t = texelFetch(_AnimTextures, ivec3(within % size.x, within / size.x, layer), 0).rgb;
    return (t * 2.0 - 1.0) * scalar.xyz;
}

// The clip at the shader's time: the frame from the start and end times, wrapped as the clip wraps, the two
// frames round it blended.
vec3 Pose(vec4 timeInfo, vec4 info, vec4 scalar) {
    if (info.y < 1.0) return aPosition;
    float span = timeInfo.w - timeInfo.z;
    float frames = timeInfo.y - timeInfo.x;
    if (abs(span) < 1e-6 || frames <= 0.0) return Fetch(int(timeInfo.x), info, scalar);
    float t = (uTime - timeInfo.z) / span;
    bool loops = info.w == 2.0 || info.w == 4.0;
    if (info.w == 2.0) t = fract(t);
    else if (info.w == 4.0) t = 1.0 - abs(fract(t * 0.5) * 2.0 - 1.0);
    else t = clamp(t, 0.0, 1.0);
    float f = timeInfo.x + frames * t;
    int total = int(timeInfo.y);
    int f0 = int(floor(f));
    int f1 = f0 + 1;
    if (loops) {
        f0 = f0 % total;
        f1 = f1 % total;
    } else {
        f0 = min(f0, total - 1);
        f1 = min(f1, total - 1);
    }
    return mix(Fetch(f0, info, scalar), Fetch(f1, info, scalar), fract(f));
}

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 local = aPosition;
    if (uBaked == 1) {
        local = Pose(iAnimTimeInfo, iAnimInfo, iAnimScalar);
        if (iCrossfadeData.z > 0.0 && uTime < iCrossfadeData.y) {
            float w = clamp((uTime - iCrossfadeData.x) / iCrossfadeData.z, 0.0, 1.0);
            local = mix(Pose(iCrossfadeAnimTimeInfo, iCrossfadeAnimInfo, iCrossfadeAnimScalar), local, w);
        }
    } else {
        // Far away a plain tail beat does: it runs from the head (+z) to the tail.
        float back = clamp(0.5 - aPosition.z, 0.0, 1.0);
        local.x += 0.09 * pow(back, 1.6) * sin(uTime * 7.0 + float(gl_InstanceID) * 1.7 - back * 5.2);
    }
    vec4 world = model * vec4(local, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// No normals are needed: each face's comes from how the world position changes between pixels.
// uFogEnabled is a mode: 1 thins by density, 2 by the range, where halfway from start to end t =
// 0.5 keeps 1 - 0.5 * 1.5 = 0.25 of the colour. The fog and the 40 m light depth repeat those of
// the scene shaders, so a change there belongs here too, or fish stand out from the sea round
// them.
constexpr const char* kFishFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uFogEnabled;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uHasWater;
uniform float uWaterHeight;
uniform vec4 uTint;
out vec4 fragColor;

float FogKept(float distance) {
    if (uFogEnabled == 1) return exp(-uFogDensity * distance);
    if (uFogEnabled == 2) {
        float t = clamp((distance - uFogStart) / max(uFogEnd - uFogStart, 0.01), 0.0, 1.0);
        return 1.0 - t * (2.0 - t);
    }
    return 1.0;
}

void main() {
    // Faceted: the face's own normal from the screen derivatives, turned towards the eye.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uCameraPosition - vWorld;
    float distance = length(toEye);
    if (dot(n, toEye) < 0.0) n = -n;
    float depth = uHasWater == 1 ? uWaterHeight - vWorld.y : 0.0;
    float reach = uHasWater == 1 ? exp(-max(depth, 0.0) / 40.0) : 1.0;
    vec3 l = -normalize(uSunDirection);
    float diffuse = max(dot(n, l), 0.0);
    // Lit from above, a fish's flank still reads: a soft wrap and the ambient sea light.
    vec3 light = uAmbient * mix(1.0, reach, 0.85) * 1.15 + uSunColor * (diffuse * 0.8 + 0.25) * reach;
    vec3 h = normalize(l + toEye / max(distance, 1e-4));
    vec3 sheen = uSunColor * pow(max(dot(n, h), 0.0), 20.0) * 0.35 * reach;
    vec3 colour = vColor.rgb * uTint.rgb * light + sheen;
    fragColor = vec4(mix(uFogColor, colour, FogKept(distance)), 1.0);
}
)";

// The key is the mesh's address and the buffers are filled once, so later edits to the same
// BakedMesh do not reach the GPU.
struct FishMeshGpu {
    const BakedMesh* mesh = nullptr;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    int vertexCount = 0;
};

// The texture name stays the same for an array's whole stay in the cache; a change of revision
// sends the texels again into it.
struct FishTexturesGpu {
    const Texture2DArray* array = nullptr;
    std::uint64_t revision = 0;
    unsigned texture = 0;
};

// One copy's data as the shader reads it: the matrix's columns, then the seven vectors.
struct InstanceData {
    // Eleven vec4s without padding, 176 bytes: attribute 2 + k reads at byte k * 16, so vectors[0]
    // at byte 64 is location 6. Moving a field here means moving the shader's inputs as well.
    glm::vec4 columns[4];
    glm::vec4 vectors[7];
};

}  // namespace

// Built on the first frame that has instanced draws and kept by the renderer. Its destructor calls
// GL, so the context must still be current when it goes.
struct InstancedGpu {
    unsigned program = 0;
    // Set when the program does not build, so later frames return early instead of compiling and
    // logging again.
    bool failed = false;
    unsigned instanceBuffer = 0;
    std::vector<FishMeshGpu> meshes;
    std::vector<FishTexturesGpu> textures;
    // Kept between draws so its memory is reused rather than allocated for each flock.
    std::vector<InstanceData> scratch;

    ~InstancedGpu() {
        for (FishMeshGpu& mesh : meshes) {
            glDeleteVertexArrays(1, &mesh.vertexArray);
            glDeleteBuffers(1, &mesh.vertexBuffer);
        }
        for (FishTexturesGpu& texture : textures) glDeleteTextures(1, &texture.texture);
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (program) glDeleteProgram(program);
    }

    // Finds the mesh by address or uploads it. The instance buffer must exist beforehand, because
    // the vertex array records its name. The returned reference holds until the next new mesh,
    // which may move the vector's elements.
    FishMeshGpu& Mesh(const BakedMesh* mesh) {
        for (FishMeshGpu& cached : meshes)
            if (cached.mesh == mesh) return cached;
        FishMeshGpu& cached = meshes.emplace_back();
        cached.mesh = mesh;
        cached.vertexCount = mesh->VertexCount();
        struct Vertex {
            glm::vec3 position;
            std::uint8_t color[4];
        };
        std::vector<Vertex> vertices(static_cast<std::size_t>(cached.vertexCount));
        // Both positions and colors are read up to VertexCount, so each must have that many
        // entries.
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].position = mesh->positions[i];
            // Adding 0.5 rounds instead of truncating: 0.5 becomes 128, which the normalized
            // attribute hands the shader as 128 / 255. The clamp keeps the conversion to a byte in
            // range.
            for (int c = 0; c < 4; ++c)
                vertices[i].color[c] =
                    static_cast<std::uint8_t>(std::clamp(mesh->colors[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        glGenVertexArrays(1, &cached.vertexArray);
        glGenBuffers(1, &cached.vertexBuffer);
        glBindVertexArray(cached.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, cached.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        // A vertex array remembers the buffer bound when each pointer is set. Later draws refill
        // this same buffer name, so the pointers stay valid and every mesh can share it.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (int k = 0; k < 11; ++k) {
            const GLuint location = static_cast<GLuint>(2 + k);
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(
                location, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                reinterpret_cast<const void*>(static_cast<std::size_t>(k) * sizeof(glm::vec4)));
            // Divisor 1 moves the attribute on once per copy; at the default of 0 it would move on
            // with each vertex.
            glVertexAttribDivisor(location, 1);
        }
        glBindVertexArray(0);
        return cached;
    }

    // Uploading binds to whichever texture unit is active, so the caller selects unit 2 first to
    // leave the scene's other textures in place.
    unsigned Textures(const Texture2DArray* array) {
        FishTexturesGpu* cached = nullptr;
        for (FishTexturesGpu& entry : textures)
            if (entry.array == array) cached = &entry;
        if (!cached) {
            cached = &textures.emplace_back();
            cached->array = array;
            glGenTextures(1, &cached->texture);
        }
        if (cached->revision != array->Revision()) {
            glBindTexture(GL_TEXTURE_2D_ARRAY, cached->texture);
            // Unpack alignment is state of the whole context, so it goes back to GL's default of 4
            // after the upload.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
            glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA16, array->Width(), array->Height(), array->Depth(),
                         0, GL_RGBA, GL_UNSIGNED_SHORT, array->Texels().data());
            // There is one level and no mipmaps. GL's default minifying filter expects them, and
            // the texture would count as incomplete and read as black.
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            cached->revision = array->Revision();
        }
        return cached->texture;
    }
};

// Packs each draw's copies into the shared buffer and draws them in one call. It relies on the
// depth state and frame values that Draw has set, and leaves its own program in use, which is why
// Draw forgets its bound program afterwards.
void SceneRenderer::DrawInstancedMeshes(const RenderFrame& frame) {
    if (frame.instancedDraws.empty()) return;
    if (!_instanced) _instanced = std::make_shared<InstancedGpu>();
    InstancedGpu& gpu = *_instanced;
    if (gpu.failed) return;
    if (!gpu.program) {
        gpu.program = BuildGlProgram(kFishVertex, kFishFragment, "instanced fish");
        if (!gpu.program) {
            gpu.failed = true;
            return;
        }
        glGenBuffers(1, &gpu.instanceBuffer);
    }
    glUseProgram(gpu.program);
    // The shared setter also sends values this program does not declare; their location is -1,
    // which GL ignores.
    SetSceneUniforms(gpu.program);
    glUniform1i(glGetUniformLocation(gpu.program, "uFogEnabled"), _fogMode);
    glUniform1i(glGetUniformLocation(gpu.program, "uHasWater"), _hasWater ? 1 : 0);
    const GLint tint = glGetUniformLocation(gpu.program, "uTint");
    const GLint baked = glGetUniformLocation(gpu.program, "uBaked");
    // Unit 2 is the one Draw leaves free: it binds caustics to 0 and the two noise textures to 1
    // and 3.
    glUniform1i(glGetUniformLocation(gpu.program, "_AnimTextures"), 2);
    for (const RenderInstancedDraw& draw : frame.instancedDraws) {
        if (!draw.mesh || !draw.material || !draw.matrices || draw.count <= 0 ||
            draw.mesh->VertexCount() == 0)
            continue;
        const bool animated = draw.material->baked && draw.material->animTextures;
        // A baked material without its textures has no pose to show, so its draw is left out
        // instead of falling back to the plain tail beat.
        if (draw.material->baked && !animated) continue;
        gpu.scratch.resize(static_cast<std::size_t>(draw.count));
        for (int i = 0; i < draw.count; ++i) {
            InstanceData& data = gpu.scratch[static_cast<std::size_t>(i)];
            for (int c = 0; c < 4; ++c) data.columns[c] = draw.matrices[i][c];
            // An absent vector array reads as zeros, and zeros are harmless to the shader: a
            // vertex count of 0 gives the mesh's own shape, and a crossfade length of 0 means no
            // crossfade.
            for (int k = 0; k < 7; ++k)
                data.vectors[k] = draw.vectors[k] ? draw.vectors[k][i] : glm::vec4(0.0f);
        }
        FishMeshGpu& mesh = gpu.Mesh(draw.mesh);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
        // Giving the buffer a whole new store lets the driver keep the old contents for draws
        // still under way instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.scratch.size() * sizeof(InstanceData)),
                     gpu.scratch.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D_ARRAY, animated ? gpu.Textures(draw.material->animTextures) : 0);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(baked, animated ? 1 : 0);
        glUniform4fv(tint, 1, glm::value_ptr(draw.material->color));
        glBindVertexArray(mesh.vertexArray);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, draw.count);
        ++_stats.drawCalls;
        _stats.triangles += mesh.vertexCount / 3 * draw.count;
    }
    glBindVertexArray(0);
}

}  // namespace eng::gl
