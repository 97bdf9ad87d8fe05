/*
 * Draws a whole frame of terrain, models, primitives, sky, sea and particles with GL. A frame
 * first works out its sun, fog, lights and caustics into members, then draws solid things, the sky
 * behind them, and translucent items over both. Programs are built on demand, one for each set of
 * parts a draw needs, and receive the frame's values on their first use in it, so those members
 * must be settled before anything is drawn. Meshes are cached on the GPU; terrain is rebuilt when
 * its revision changes and dropped after long disuse. With a render scale below 1 the frame goes
 * to a smaller target and is stretched back.
 */
#include "engine/render/gl/SceneRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/gl/GlProgram.h"

namespace eng::gl {

namespace {

// The light arrays in kLitFragment are written with the same 4, and each count is packed into
// three bits of the part mask, so a larger value needs both looked at and may not pass 7.
constexpr int kMaxLights = 4;
// A terrain out of view for this many frames gives its mesh back.
constexpr long long kTerrainKeepFrames = 600;
// Cells per side of a terrain chunk; a multiple of 4 so every sampling lands on the chunk's edges.
constexpr int kChunkCells = 32;
// How far down light reaches: what is left after d metres of water is exp(-d / kLightDepth).
constexpr float kLightDepth = 40.0f;
// Fog below this much of what is left of a colour hides it entirely.
constexpr float kFogCutoff = 1.0f / 255.0f;

// Source puts this in front of every body, after the defines that switch its blocks. Footprint
// needs screen derivatives, which exist in fragment shaders alone, hence the FRAGMENT guard.
// DepthLight writes out the 40 of kLightDepth. Range fog thins fast at first: from 10 m to 50 m, a
// point at 30 m has t = 0.5 and keeps 0.25 of its colour. SharpNoise has full contrast up to a lod
// of 2 and is flat from about 5.7 on.
constexpr const char* kCommon = R"(
uniform vec3 uCameraPosition;
uniform float uTime;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uWaterHeight;
uniform vec3 uSkyTint;
uniform float uExposure;
// Worked out once a frame rather than on every pixel: how much it is day (0 night to 1 day), the sky's
// turn as cosine and sine, the horizon's colour and the clouds' colour.
uniform float uDay;
uniform vec2 uSkyTurn;
uniform vec3 uHorizon;
uniform vec3 uCloudColour;

uniform sampler2D uNoise;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
// Smooth noise with features one unit across, from a texture: a software renderer pays dearly for
// arithmetic noise on every pixel.
float Noise(vec2 p) { return texture(uNoise, p * (1.0 / 32.0)).r; }
// The same noise read without mipmaps, which a software renderer samples at a fraction of the cost: its
// contrast fades towards the mean as mipmaps would fade it, by `lod` (log2 of texels per pixel, 8 texels to
// a unit).
uniform sampler2D uSharpNoise;
float SharpNoise(vec2 p, float lod) {
    return mix(0.5, texture(uSharpNoise, p * (1.0 / 32.0)).r, clamp(1.0 - (lod - 2.0) * 0.27, 0.0, 1.0));
}
#ifdef FRAGMENT
// log2 of the metres a pixel spans across `p`, the larger of its two sides.
float Footprint(vec2 p) {
    vec2 x = dFdx(p);
    vec2 y = dFdy(p);
    return 0.5 * log2(max(max(dot(x, x), dot(y, y)), 1e-12));
}
#endif
float Fbm(vec2 p) {
    return Noise(p) * 0.5 + Noise(p * 2.03 + vec2(1.7, 9.2)) * 0.3 + Noise(p * 4.1 + vec2(5.3, 2.9)) * 0.2;
}
float DepthLight(float depth) { return exp(-max(depth, 0.0) / 40.0); }
// The sky's gradient and the sun before exposure.
vec3 SkyLight(vec3 dir) {
    float up = max(dir.y, 0.0);
    vec3 colour = mix(uHorizon, uSkyTint, sqrt(up));
    float s = max(dot(dir, -uSunDirection), 0.0);
    colour += uSunColor * (smoothstep(0.9986, 0.9993, s) * 3.0 + pow(s, 300.0) * 0.4 + pow(s, 10.0) * 0.10);
    return colour;
}

// The sky's gradient and the sun, without the details: what the waves mirror.
vec3 SkyGradient(vec3 dir) { return SkyLight(dir) * uExposure; }

// The open sky in a direction: pale at the horizon, deep overhead, the sun or the moon and stars, clouds.
vec3 SkyColour(vec3 dir) {
    float up = dir.y;
    if (up < 0.0) return uSky * uExposure;
    vec3 turned = vec3(dir.x * uSkyTurn.x - dir.z * uSkyTurn.y, dir.y, dir.x * uSkyTurn.y + dir.z * uSkyTurn.x);
    float day = uDay;
    vec3 colour = SkyLight(dir);
#ifdef NIGHT
    vec3 toSun = -uSunDirection;
    float m = max(dot(dir, -toSun), 0.0);
    colour += vec3(0.80, 0.84, 0.92) * (smoothstep(0.9990, 0.9995, m) * 1.2 + pow(m, 60.0) * 0.06) * (1.0 - day);
    vec2 starCell = floor(turned.xz / (up + 0.25) * 140.0);
    float star = step(0.9975, Hash(starCell)) * smoothstep(0.05, 0.3, up);
    colour += vec3(star * 0.8) * (1.0 - day);
#endif
    vec2 uv = turned.xz / (up + 0.1) * 0.55 + vec2(uTime * 0.004, uTime * 0.0017);
    // Few, soft clouds: a sky that is mostly cloud washes out to white under the noon exposure.
    float cloud = smoothstep(0.58, 0.82, Fbm(uv * 1.4)) * smoothstep(0.0, 0.15, up);
    colour = mix(colour, uCloudColour, cloud * 0.7);
    return colour * uExposure;
}

// The sea seen from inside it: the light from above fading to the dark below.
vec3 OpenWater(vec3 dir) {
    // At the horizon it meets the fog that swallows the far floor and the far surface.
    if (dir.y < 0.0) return mix(uFogColor, uFogColor * 0.45, smoothstep(0.0, 0.8, -dir.y));
    return mix(uFogColor, uFogColor * 2.6, smoothstep(0.0, 0.95, dir.y));
}

// What is left of a colour after `distance` metres of fog: exponential by density, or from the start
// distance to the end distance (the under-water fog).
float FogKept(float distance) {
#if defined(FOG_EXP)
    return exp(-uFogDensity * distance);
#elif defined(FOG_RANGE)
    float t = clamp((distance - uFogStart) / max(uFogEnd - uFogStart, 0.01), 0.0, 1.0);
    return 1.0 - t * (2.0 - t);
#else
    return 1.0;
#endif
}
vec3 ApplyFog(vec3 colour, float distance) {
    return mix(uFogColor, colour, FogKept(distance));
}
)";

// One mesh layout serves three uses. On primitives aExtra says how far a vertex moves with
// uStretch, added after scaling so the stretch does not distort the shape; on models it is how
// much the vertex bends in the current; terrain ignores it. Dividing the normal by uScale undoes
// an uneven scale, which would tilt normals the wrong way if multiplied in.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aExtra;
layout(location = 4) in float aGlow;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uScale;
uniform float uStretch;
uniform float uSway;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vGlow;
void main() {
    vec3 local = aPosition * uScale;
#if !defined(TERRAIN) && !defined(MODEL)
    local += vec3(0.0, aExtra * uStretch, 0.0);
#endif
    vec4 world = uModel * vec4(local, 1.0);
#ifdef MODEL
    if (aExtra > 0.0) {
        // The current bends tall plants more at the tip; each plant has its own phase.
        float height = uScale.y * length(uModel[1].xyz);
        float phase = dot(uModel[3].xz, vec2(0.37, 0.23));
        vec2 bend = vec2(sin(uTime * 1.1 + phase + world.y * 0.35), cos(uTime * 0.8 + phase * 1.3) * 0.6);
        world.xz += bend * aExtra * uSway * 0.08 * height;
    }
#endif
    vWorld = world.xyz;
    vNormal = uNormalMatrix * (aNormal / uScale);
    vColor = aColor;
    vGlow = aGlow;
    gl_Position = uViewProjection * world;
}
)";

// The order matters: daylight and caustics are summed first, fog covers them, and lamps are added
// after the fog with a gentler fade of their own. A lamp's light drops to zero exactly at its
// range: with 10 m of range, 5 m away gives (1 - 0.5) squared, 0.25. Glowing vertices skip the
// lighting and are fogged as if at half the distance. Each SharpNoise offset belongs to its scale,
// as log2(8 * 0.35) = 1.485, and has to change with it.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vGlow;
uniform vec4 uColor;
uniform vec3 uLightDirections[4];
uniform vec3 uLightColors[4];
uniform vec3 uExtraPositions[4];
uniform vec3 uExtraDirections[4];
uniform vec3 uExtraColors[4];
uniform float uExtraRanges[4];
// Cosine of half the cone; below -1 for a point light.
uniform float uExtraCones[4];
uniform sampler2D uCaustics;
uniform float uCausticStrength;
uniform float uCausticDistance;
// The projector's box: caustics fall inside it only, in its colour.
uniform vec3 uCausticLow;
uniform vec3 uCausticHigh;
uniform vec3 uCausticColor;
out vec4 fragColor;

vec3 TerrainColour(vec3 sand, vec3 n, vec3 p, float depth) {
    float slope = 1.0 - n.y;
    // log2 of 8 texels to a unit times each octave's scale.
    float f = Footprint(p.xz);
    float grain = SharpNoise(p.xz * 0.35, f + 1.485) * 0.5 + SharpNoise(p.xz * 2.1, f + 4.07) * 0.5;
    vec3 rock = vec3(0.40, 0.39, 0.37) * (0.75 + 0.45 * SharpNoise(p.xz * 0.9 + vec2(p.y), f + 2.848));
    vec3 silt = vec3(0.40, 0.45, 0.52);
    vec3 colour = sand * (0.86 + 0.22 * grain);
    float ripple = sin(p.x * 0.9 + sin(p.z * 0.35) * 2.0) * 0.5 + 0.5;
    colour *= 0.93 + 0.07 * ripple;
    colour = mix(colour, silt * (0.9 + 0.2 * grain), smoothstep(30.0, 110.0, depth));
    colour = mix(colour, rock, smoothstep(0.16, 0.40, slope + (grain - 0.5) * 0.2));
    return colour;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEyeFull = uCameraPosition - vWorld;
    float distance = length(toEyeFull);
    vec3 toEye = toEyeFull / max(distance, 1e-6);
#ifdef MODEL
    // Fans, blades and ribbons are seen from both sides.
    if (dot(n, toEye) < 0.0) n = -n;
#endif
    vec4 base = uColor * vColor;
#ifdef WATER
    float depth = uWaterHeight - vWorld.y;
    float reach = DepthLight(depth);
#else
    float depth = 0.0;
    float reach = 1.0;
#endif
#ifdef TERRAIN
    base.rgb = TerrainColour(base.rgb, n, vWorld, depth);
#endif
    vec3 direct = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i)
        direct += uLightColors[i] * max(dot(n, -uLightDirections[i]), 0.0);
    vec3 light = uAmbient * mix(1.0, reach, 0.85) + direct * reach;
#ifdef CAUSTICS
    bool inBox = all(greaterThanEqual(vWorld, uCausticLow)) && all(lessThanEqual(vWorld, uCausticHigh));
    if (depth > 0.0 && inBox) {
        vec2 p = vWorld.xz;
        float c1 = texture(uCaustics, p * 0.11 + vec2(uTime * 0.021, uTime * 0.009)).r;
        float c2 = texture(uCaustics, p * 0.137 + vec2(-uTime * 0.016, uTime * 0.022) + 0.37).r;
        float fade = smoothstep(45.0, 3.0, depth) * (1.0 - smoothstep(uCausticDistance * 0.6, uCausticDistance, distance));
        light += uCausticColor * min(c1, c2) * 1.2 * fade * max(n.y, 0.0) * uCausticStrength;
    }
#endif
    vec3 extra = vec3(0.0);
#if !defined(TERRAIN) && !defined(MODEL)
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 halfway = normalize(-uLightDirections[i] + toEye);
        extra += uLightColors[i] * pow(max(dot(n, halfway), 0.0), 24.0) * 0.12 * reach;
    }
#endif
    vec3 colour = mix(base.rgb * light + extra, base.rgb * 1.2, vGlow);
    vec3 seen = ApplyFog(colour, distance * (1.0 - 0.5 * vGlow));
#if EXTRA_COUNT > 0
    // Lamps are apart: their light crosses the water itself, so the fog, which stands for the daylight
    // scattered in it, does not swallow what a diver's lamp lights in the dark.
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < EXTRA_COUNT; ++i) {
        vec3 toLight = uExtraPositions[i] - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float falloff = clamp(1.0 - d / uExtraRanges[i], 0.0, 1.0);
        float cone = uExtraCones[i] < -1.0 ? 1.0 : smoothstep(uExtraCones[i], uExtraCones[i] + 0.05, dot(-l, uExtraDirections[i]));
        lamps += uExtraColors[i] * max(dot(n, l), 0.0) * falloff * falloff * cone;
    }
    float lampKept = max(FogKept(distance), exp(-0.015 * distance));
    seen += base.rgb * lamps * lampKept;
#endif
    fragColor = vec4(seen, base.a);
}
)";

// The quad or triangle over the whole view comes from the vertex index alone.
// The ray through each corner goes with it: across the view it changes linearly, so the pixels need no
// matrices of their own.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(corner, 0.9999, 1.0);
}
)";

// SEALED is tested first because a sealed view carries UNDER_WATER as well.
constexpr const char* kSkyFragment = R"(
in vec3 vRay;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
#if defined(SEALED)
    // Where the surface would be, the fog has swallowed it.
    fragColor = vec4(dir.y > 0.0 ? uFogColor : OpenWater(dir), 1.0);
#elif defined(UNDER_WATER)
    fragColor = vec4(OpenWater(dir), 1.0);
#else
    fragColor = vec4(SkyColour(dir), 1.0);
#endif
}
)";

// The grid follows the camera in whole metres while the waves are computed from world positions,
// so the sea does not travel with the eye. The four amplitudes add up to 1.08, which is why
// dividing by it keeps vWave within -1 to 1. Waves flatten between 60 m and 260 m from the grid's
// centre, where the rings are too far apart to carry them.
constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform float uWaveHeight;
out vec3 vWorld;
out float vWave;
out float vFade;
float WaveHeight(vec2 p) {
    return 0.55 * sin(dot(p, vec2(0.12, 0.05)) + uTime * 0.9)
         + 0.30 * sin(dot(p, vec2(-0.07, 0.16)) + uTime * 1.3)
         + 0.15 * sin(dot(p, vec2(0.27, -0.21)) + uTime * 2.1)
         + 0.08 * sin(dot(p, vec2(-0.41, -0.33)) + uTime * 2.9);
}
void main() {
    vec2 xz = floor(uCameraPosition.xz) + aPosition.xz;
    vFade = 1.0 - smoothstep(60.0, 260.0, length(aPosition.xz));
    float wave = WaveHeight(xz);
    vWave = wave / 1.08;
    vWorld = vec3(xz.x, uWaterHeight + wave * uWaveHeight * vFade, xz.y);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// WaveSlope is the derivative of WaveHeight in kWaterVertex: each sine of amplitude a along k
// becomes a * k * cos. The numbers must match in both, or the shading drifts off the shape. Seen
// from above, the mirror share runs from 0.02 looking straight down to 1 at a grazing angle, and
// the surface turns opaque between 10 m and 60 m. In the end fog pulls both colour and alpha
// towards solid fog.
constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
in float vWave;
in float vFade;
uniform vec4 uColor;
uniform float uWaveHeight;
uniform float uRippleTiling;
uniform float uRippleSpeed;
uniform float uTranslucency;
out vec4 fragColor;
vec2 WaveSlope(vec2 p) {
    vec2 g = 0.55 * 1.0 * vec2(0.12, 0.05) * cos(dot(p, vec2(0.12, 0.05)) + uTime * 0.9)
           + 0.30 * vec2(-0.07, 0.16) * cos(dot(p, vec2(-0.07, 0.16)) + uTime * 1.3)
           + 0.15 * vec2(0.27, -0.21) * cos(dot(p, vec2(0.27, -0.21)) + uTime * 2.1)
           + 0.08 * vec2(-0.41, -0.33) * cos(dot(p, vec2(-0.41, -0.33)) + uTime * 2.9);
    g *= uWaveHeight * vFade;
#ifdef RIPPLES
    // Scrolling ripples too small for the mesh (the normal map).
    vec2 q = p * uRippleTiling;
    float t = uTime * uRippleSpeed;
    vec2 r = 0.06 * vec2(1.1, 0.4) * cos(dot(q, vec2(1.1, 0.4)) + t * 3.7);
    r += 0.05 * vec2(-0.5, 1.3) * cos(dot(q, vec2(-0.5, 1.3)) + t * 4.3);
    r += 0.04 * vec2(1.9, -1.6) * cos(dot(q, vec2(1.9, -1.6)) - t * 5.1);
    float lod = Footprint(q) + 2.848;
    r += (vec2(SharpNoise(q * 0.9 + t * 0.35, lod), SharpNoise(q.yx * 0.9 - t * 0.3, lod)) - 0.5) * 0.12;
    return g + r;
#else
    return g;
#endif
}
void main() {
    vec2 slope = WaveSlope(vWorld.xz);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float distance = length(uCameraPosition - vWorld);
    vec3 colour;
    float alpha;
#ifndef UNDER_WATER
    {
        float facing = max(dot(n, toEye), 0.0);
        float fresnel = 0.02 + 0.98 * pow(1.0 - facing, 5.0);
        vec3 r = reflect(-toEye, n);
        r.y = abs(r.y);
#ifdef REFLECTIONS
        vec3 reflected = SkyGradient(r);
#else
        vec3 reflected = uSky * 0.8;
#endif
        vec3 lightAll = uAmbient + uSunColor * max(-uSunDirection.y, 0.0) * 0.7;
        vec3 shallow = uColor.rgb * vec3(0.8, 1.3, 1.1) + vec3(0.0, 0.07, 0.06);
        vec3 body = mix(shallow, uColor.rgb * 0.55, smoothstep(15.0, 350.0, distance));
        colour = mix(body * lightAll, reflected, fresnel);
        float glint = pow(max(dot(reflect(uSunDirection, n), toEye), 0.0), 220.0);
        colour += uSunColor * glint * 2.5;
#ifdef FOAM
        float foam = smoothstep(0.6, 0.95, vWave + (SharpNoise(vWorld.xz * 0.7 + uTime * 0.25, Footprint(vWorld.xz) + 2.485) - 0.5) * 0.7);
        foam *= 1.0 - smoothstep(50.0, 220.0, distance);
        colour = mix(colour, vec3(0.93, 0.97, 1.0) * (lightAll + 0.15), foam * 0.75);
#else
        float foam = 0.0;
#endif
        float base = mix(1.0, uColor.a, uTranslucency);
        alpha = max(mix(base, 1.0, max(fresnel, smoothstep(10.0, 60.0, distance))), foam);
    }
#else
    {
        // From below, the sky shows through a bright window straight up; beyond it the surface mirrors
        // the dark water.
        vec3 viewDir = -toEye;
        float window = smoothstep(0.62, 0.74, max(dot(viewDir, vec3(0.0, 1.0, 0.0)) + dot(n.xz, viewDir.xz) * 0.6, 0.0));
        vec3 bright = uAmbient * 1.3 + uSunColor * 0.8 * max(-uSunDirection.y, 0.0) + uFogColor * 0.8;
        float f = Footprint(vWorld.xz);
        float ripple = pow(SharpNoise(vWorld.xz * 0.8 + uTime * 0.4, f + 2.678) * SharpNoise(vWorld.xz * 1.7 - uTime * 0.3, f + 3.766), 0.5);
        colour = mix(uFogColor * 1.1, bright, window) + bright * 0.35 * ripple * (0.3 + window);
        alpha = mix(0.85, 1.0, window);
    }
#endif
    float kept = FogKept(distance);
    colour = mix(uFogColor, colour, kept);
    alpha = mix(1.0, alpha, kept);
    fragColor = vec4(colour, alpha);
}
)";

// No vertex buffer: the corner comes from gl_VertexID and everything else from a hash of
// gl_InstanceID. The mod wraps each particle into the box round the anchor while keeping its place
// in the world. With a 24 m box starting at 100, a particle at 5 shows at 100 + mod(-95, 24) =
// 101, four boxes on, so a moving camera passes the specks instead of dragging them along.
constexpr const char* kParticleVertex = R"(
uniform mat4 uViewProjection;
uniform float uBox;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uRayDirection;
uniform vec3 uAnchor;
uniform vec3 uBoxSize;
uniform vec2 uParticleSize;
out vec2 vUv;
out float vFade;
vec3 Hash3(float n) { return fract(sin(vec3(n, n + 1.7, n + 3.1)) * vec3(43758.5453, 22578.1459, 19642.3490)); }
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    vec3 h = Hash3(float(gl_InstanceID) * 7.13 + 1.0);
    vec3 position;
#ifndef RAYS
    {
        vec3 drift = vec3(sin(uTime * 0.21 + h.x * 6.3), sin(uTime * 0.13 + h.y * 6.3) * 0.5 - uTime * 0.03,
                          cos(uTime * 0.17 + h.z * 6.3)) * 0.7;
        vec3 low = uAnchor - uBoxSize * 0.5;
        vec3 p = low + mod(h * uBoxSize + drift - low, uBoxSize);
        vec2 size = uParticleSize * (0.5 + h.x);
        position = p + (corner.x - 0.5) * size.x * uCameraRight + (corner.y - 0.5) * size.y * uCameraUp;
        // A round cloud about its anchor: the view's own specks, or a burst in front of it.
        vFade = (1.0 - smoothstep(uBox * 0.25, uBox * 0.5, distance(p, uAnchor))) * step(p.y, uWaterHeight);
    }
#else
    {
        vec2 low = uAnchor.xz - uBoxSize.xz * 0.5;
        vec2 xz = low + mod(h.xz * uBoxSize.xz + vec2(uTime * 0.15, uTime * 0.05) - low, uBoxSize.xz);
        float len = uParticleSize.y * (0.6 + 0.8 * h.y);
        float width = uParticleSize.x * (0.5 + h.z);
        vec3 top = vec3(xz.x, min(uWaterHeight, uAnchor.y + uBoxSize.y * 0.5), xz.y);
        vec3 along = top + uRayDirection * (corner.y * len);
        vec3 side = normalize(cross(uRayDirection, uCameraPosition - along));
        position = along + side * (corner.x - 0.5) * width;
        float flicker = 0.55 + 0.45 * sin(uTime * 0.6 + h.x * 23.0);
        vFade = flicker * (1.0 - smoothstep(uBox * 0.2, uBox * 0.5, distance(xz, uCameraPosition.xz)))
              * smoothstep(2.0, 8.0, distance(along, uCameraPosition));
    }
#endif
    gl_Position = uViewProjection * vec4(position, 1.0);
}
)";

// The blend adds source to target without weighting, so the fade is multiplied into the colour and
// the alpha written has no effect on it.
constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in float vFade;
uniform vec4 uParticleColor;
out vec4 fragColor;
void main() {
#ifndef RAYS
    float a = 1.0 - smoothstep(0.3, 1.0, length(vUv - 0.5) * 2.0);
#else
    float across = sin(vUv.x * 3.14159);
    float a = across * across * pow(1.0 - vUv.y, 1.5);
#endif
    fragColor = vec4(uParticleColor.rgb * uParticleColor.a * a * vFade, 1.0);
}
)";

// The parts a program variant is built with, each a define of its sources. A software renderer runs both
// sides of every branch, even one a uniform decides, so what a frame or a draw does not show is compiled out.
enum Part : unsigned {
    kFogExp = 1u << 0,
    // A frame has at most one of the two fogs, following _fogMode; with neither, FogKept returns
    // 1.
    kFogRange = 1u << 1,
    // The frame has a sea: light fades with depth.
    kWater = 1u << 2,
    // Chosen for each draw by LitParts, not for the frame.
    kCaustics = 1u << 3,
    kTerrainPart = 1u << 4,
    // With neither this nor the terrain part the lit program draws primitives, which get the
    // stretch and the highlights.
    kModelPart = 1u << 5,
    kUnderWater = 1u << 6,
    // The moon and the stars.
    kNight = 1u << 7,
    // This and the next two matter to the water program alone; DrawWater picks them from the
    // material.
    kFoam = 1u << 8,
    kRipples = 1u << 9,
    kReflections = 1u << 10,
    // Turns the particle program from round specks to long light shafts.
    kRays = 1u << 11,
    // Under water with the whole surface farther than the fog reaches: the sky above is fog.
    kSealed = 1u << 12,
};
// Indexed by bit number: kTerrainPart is bit 4 and names entry 4, TERRAIN. The order must follow
// the enum, and new parts go at the end, below bit 16 where the light counts begin.
constexpr const char* kPartNames[] = {"FOG_EXP", "FOG_RANGE", "WATER",      "CAUSTICS",    "TERRAIN", "MODEL", "UNDER_WATER",
                                      "NIGHT",   "FOAM",      "RIPPLES",    "REFLECTIONS", "RAYS",    "SEALED"};
// Above the parts: the number of directional lights and of lamps, three bits each.
constexpr int kLightCountShift = 16;
constexpr int kExtraCountShift = 19;

// Two lights and one lamp give 2 << 16 | 1 << 19, or 655360, which Source takes apart again into
// LIGHT_COUNT 2 and EXTRA_COUNT 1.
unsigned Counts(int lights, int extras) {
    return static_cast<unsigned>(lights) << kLightCountShift | static_cast<unsigned>(extras) << kExtraCountShift;
}

// The version line has to come first in GLSL, and the defines before kCommon, whose blocks depend
// on them.
std::string Source(const char* body, unsigned parts, bool fragment) {
    std::string source = "#version 330 core\n";
    if (fragment) source += "#define FRAGMENT\n";
    for (std::size_t bit = 0; bit < std::size(kPartNames); ++bit)
        if (parts & (1u << bit)) source += fmt::format("#define {}\n", kPartNames[bit]);
    source += fmt::format("#define LIGHT_COUNT {}\n#define EXTRA_COUNT {}\n", (parts >> kLightCountShift) & 7u,
                          (parts >> kExtraCountShift) & 7u);
    source += kCommon;
    source += body;
    return source;
}

// The most a ray of the view climbs per metre: the sine of the highest elevation in it, from its edges (1 when
// straight up is in view).
float HighestRay(const glm::mat4& viewProjection, Vector3 eye) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    // A point on the screen is taken back to the near and the far plane; the line between the two
    // is the view ray, whatever the projection.
    const auto ray = [&inverse](float x, float y) {
        const glm::vec4 near = inverse * glm::vec4(x, y, -1.0f, 1.0f);
        const glm::vec4 far = inverse * glm::vec4(x, y, 1.0f, 1.0f);
        return glm::normalize(Vector3(far) / far.w - Vector3(near) / near.w);
    };
    // Projects a point one metre above the eye. If it lands on the screen, straight up is in view
    // and the edges alone would give too low an answer.
    const glm::vec4 up = viewProjection * glm::vec4(eye + Vector3(0.0f, 1.0f, 0.0f), 1.0f);
    if (up.w > 0.0f && std::abs(up.x) <= up.w && std::abs(up.y) <= up.w) return 1.0f;
    constexpr int kSteps = 16;
    float highest = -1.0f;
    for (int i = 0; i <= kSteps; ++i) {
        // Seventeen steps from -1 to 1 along all four edges; i = 4 gives t = -0.5.
        const float t = -1.0f + 2.0f * static_cast<float>(i) / kSteps;
        for (const Vector3 dir : {ray(t, 1.0f), ray(t, -1.0f), ray(1.0f, t), ray(-1.0f, t)}) highest = std::max(highest, dir.y);
    }
    // Between the samples an edge can bow a little higher.
    return std::min(highest + 0.02f, 1.0f);
}

// The water grid: rings from 0.6 m to the horizon, cut into pieces past the inner rings.
constexpr int kWaterRings = 72;
// Must be a multiple of kWaterSectors: 96 over 12 gives each sector 8 segments, and a remainder
// would leave a gap in the sea.
constexpr int kWaterSegments = 96;
constexpr int kWaterWholeRings = 18;
constexpr int kWaterBandRings = 9;
constexpr int kWaterSectors = 12;

// Each ring is about 1.115 times as wide as the last: ring 0 lies at 0.6 m, ring 18 near 4.3 m and
// ring 71 at 1400 m. Triangles thus keep a similar size on screen from near to far.
float WaterRingRadius(int ring) {
    constexpr float kInner = 0.6f;
    constexpr float kOuter = 1400.0f;
    const float t = static_cast<float>(ring) / (kWaterRings - 1);
    return kInner * std::pow(kOuter / kInner, t);
}

// The longest of the matrix's three axes. A sphere grown by it still holds its contents under
// uneven scaling, at the price of being too large along the shorter axes.
float LargestScale(const glm::mat4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// A uniform the variant has compiled out gives -1, which GL ignores when setting, so callers send
// values without asking which parts are on.
int At(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

// The colour fog fades into down there: light teal near the top, deep blue below, near black deep down.
Vector3 DeepFog(Vector3 fog, float depth, float sunlight) {
    const Vector3 teal = fog * 1.7f + Vector3(0.02f, 0.10f, 0.09f);
    const Vector3 deepBlue(0.02f, 0.07f, 0.20f);
    // The teal needs sunlight and fades with depth: 18 m down about 37 percent of it is left.
    // Negative depths count as the surface.
    const Vector3 near = glm::mix(fog, teal, std::min(sunlight, 1.0f) * std::exp(-std::max(depth, 0.0f) / 18.0f));
    // Blue sets in at 5 m and is at its full 70 percent share from 70 m. The darkening in the last
    // line stops at 0.12, reached near 117 m.
    const float blue = glm::smoothstep(5.0f, 70.0f, depth);
    // Never quite black, so the deep still reads as water.
    return glm::mix(near, deepBlue, blue * 0.7f) * std::max(std::exp(-std::max(depth, 0.0f) / 55.0f), 0.12f);
}

}  // namespace

// Every call here needs the GL context the objects were made in to be current. Names still at 0
// are passed over, so a renderer whose Create failed or never ran is cleaned up the same way.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& mesh : _primitives) Release(mesh);
    Release(_waterGrid);
    for (CachedTerrain& cached : _terrains) Release(cached.mesh);
    for (CachedModel& cached : _models) Release(cached.mesh);
    for (ProgramFamily* family : {&_lit, &_sky, &_water, &_particles}) ReleasePrograms(*family);
    if (_emptyVertexArray) glDeleteVertexArrays(1, &_emptyVertexArray);
    if (_causticTexture) glDeleteTextures(1, &_causticTexture);
    if (_noiseTexture) glDeleteTextures(1, &_noiseTexture);
    if (_sharpNoiseTexture) glDeleteTextures(1, &_sharpNoiseTexture);
    ReleaseScaled();
}

// False means a program did not build, and the renderer then clears the screen and draws nothing
// else. A missing caustic texture is not a failure. Needs a current GL context.
bool SceneRenderer::Create(const std::filesystem::path& textures) {
    _lit = {kLitVertex, kLitFragment, "scene", {}};
    _sky = {kSkyVertex, kSkyFragment, "sky", {}};
    _water = {kWaterVertex, kWaterFragment, "water", {}};
    _particles = {kParticleVertex, kParticleFragment, "particle", {}};
    // Every part of each family compiled once, so a fault in the sources shows here and not in the middle of
    // play; the variants a frame needs are built when first drawn.
    const unsigned all = kWater | kFogRange | Counts(kMaxLights, kMaxLights);
    // The checks stop at the first variant that does not build. Those that do stay in their
    // families and are used as they are when a frame asks for the same parts.
    const bool built = Variant(_lit, all | kTerrainPart | kCaustics) && Variant(_lit, all | kModelPart | kCaustics) &&
                       Variant(_lit, all | kCaustics) && Variant(_sky, kNight) && Variant(_sky, kUnderWater | kFogExp) &&
                       Variant(_water, kFogExp | kFoam | kRipples | kReflections) &&
                       Variant(_water, kFogRange | kUnderWater | kRipples) && Variant(_particles, kFogRange) &&
                       Variant(_particles, kFogRange | kRays);
    _ready = built;
    if (!built) {
        for (ProgramFamily* family : {&_lit, &_sky, &_water, &_particles}) ReleasePrograms(*family);
        return false;
    }
    // The core profile draws nothing without a vertex array bound, even when a shader takes no
    // attributes, as with the sky and the particles.
    glGenVertexArrays(1, &_emptyVertexArray);
    for (int shape = 0; shape < 4; ++shape) {
        BuildPrimitiveMesh(static_cast<PrimitiveShape>(shape), _scratch);
        _vertices.clear();
        // The stretch factor goes into the slot that models use for sway; the lit shader reads the
        // same attribute either way. White leaves the item's own colour unchanged.
        for (const MeshVertex& v : _scratch.vertices)
            _vertices.push_back({v.position, v.normal, Vector4(1.0f), v.stretch, 0.0f});
        Upload(_vertices, _scratch.indices, _primitives[shape]);
    }
    _scratch.Clear();
    BuildWaterGrid();

    // One grey channel, repeated in every direction; without the file the floor is lit evenly.
    unsigned char white = 0;
    // Despite its name this texel holds 0, so without the file the caustic term adds no light.
    const unsigned char* texels = &white;
    int width = 1;
    int height = 1;
    stbi_uc* loaded = nullptr;
    if (!textures.empty()) {
        const std::string file = (textures / "caustics.png").string();
        int channels = 0;
        // The last argument asks for one channel whatever the file holds, matching the GL_RED
        // upload below.
        loaded = stbi_load(file.c_str(), &width, &height, &channels, 1);
        if (loaded) {
            texels = loaded;
        } else {
            // The size must go back to 1 by 1 to fit the single fallback texel; anything larger
            // would read past it.
            width = height = 1;
            Log::Warning(fmt::format("The caustic texture {} does not load ({}); the floor has no caustics", file,
                                     stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        }
    }
    // Tileable value noise, 8 texels to a lattice cell, for the shaders' clouds, grain and ripples.
    constexpr int kNoiseSize = 256;
    // A power of two, so x & 31 wraps lattice column 32 back to 0. That makes the right edge
    // continue into the left one and lets the texture repeat without a seam.
    constexpr int kLattice = 32;
    std::vector<unsigned char> noise(static_cast<std::size_t>(kNoiseSize) * kNoiseSize);
    const auto lattice = [](int x, int y) {
        // A hash instead of a random generator: the same lattice point gives the same value on
        // each run. Unsigned arithmetic wraps on overflow by definition, which the mixing relies
        // on.
        std::uint32_t h = static_cast<std::uint32_t>(x & (kLattice - 1)) * 374761393u +
                          static_cast<std::uint32_t>(y & (kLattice - 1)) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        // Keeps the low 16 bits and maps them to 0 to 1.
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    for (int y = 0; y < kNoiseSize; ++y) {
        for (int x = 0; x < kNoiseSize; ++x) {
            // Texel to lattice position: texel 12 lies at 12 * 32 / 256 = 1.5, halfway between
            // columns 1 and 2.
            const float fx = static_cast<float>(x) * kLattice / kNoiseSize;
            const float fy = static_cast<float>(y) * kLattice / kNoiseSize;
            const int ix = static_cast<int>(fx);
            const int iy = static_cast<int>(fy);
            float u = fx - static_cast<float>(ix);
            float v = fy - static_cast<float>(iy);
            // Eases the blend so its slope is zero at each lattice line; a straight blend would
            // show creases there.
            u = u * u * (3.0f - 2.0f * u);
            v = v * v * (3.0f - 2.0f * v);
            const float top = glm::mix(lattice(ix, iy), lattice(ix + 1, iy), u);
            const float bottom = glm::mix(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), u);
            noise[static_cast<std::size_t>(y) * kNoiseSize + x] = static_cast<unsigned char>(glm::mix(top, bottom, v) * 255.0f);
        }
    }
    glGenTextures(1, &_noiseTexture);
    glBindTexture(GL_TEXTURE_2D, _noiseTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Shaders divide positions by 32, so the pattern comes back every 32 units and depends on
    // repeating in both directions.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // The same noise without mipmaps for the clouds, which are never seen shrunk much: a software renderer
    // samples it at a fraction of the cost.
    glGenTextures(1, &_sharpNoiseTexture);
    glBindTexture(GL_TEXTURE_2D, _sharpNoiseTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    // The default minifying filter expects mipmaps, which this texture does not have, so it must
    // be set for the texture to be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenTextures(1, &_causticTexture);
    glBindTexture(GL_TEXTURE_2D, _causticTexture);
    // Rows of one-byte texels are packed without padding. At the default alignment of 4 an image
    // whose width is not a multiple of 4 would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL has taken its own copy of the texels by now. The fallback texel is on the stack, so only
    // a loaded image is freed.
    if (loaded) stbi_image_free(loaded);
    return true;
}

// Rings round the camera, close together near it and wide apart at the horizon. The inner rings are one
// piece, always drawn; outside them the grid is cut into bands and sectors so a frame draws only the pieces
// in view (a software renderer shades every vertex on one thread, seen or not).
void SceneRenderer::BuildWaterGrid() {
    _vertices.clear();
    _indices.clear();
    _waterPieces.clear();
    // Vertex 0 is the centre; segment s of a ring is vertex 1 + ring * 96 + s. The index code
    // below counts on this layout.
    _vertices.push_back({Vector3(0.0f), Vector3(0, 1, 0), Vector4(1.0f), 0.0f, 0.0f});
    for (int ring = 0; ring < kWaterRings; ++ring) {
        const float radius = WaterRingRadius(ring);
        for (int s = 0; s < kWaterSegments; ++s) {
            const float angle = 2.0f * 3.14159265f * static_cast<float>(s) / kWaterSegments;
            _vertices.push_back({Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius), Vector3(0, 1, 0),
                                 Vector4(1.0f), 0.0f, 0.0f});
        }
    }
    // Fills the strips between neighbouring rings with two triangles a cell. The modulo closes the
    // circle: in ring 0 segment 95 joins vertex 96 to vertex 1. It reads ring + 1, so ringTo may
    // be at most the last ring.
    const auto quads = [this](int ringFrom, int ringTo, int segmentFrom, int segmentTo) {
        for (int ring = ringFrom; ring < ringTo; ++ring) {
            for (int s = segmentFrom; s < segmentTo; ++s) {
                const auto a = static_cast<std::uint32_t>(1 + ring * kWaterSegments + s);
                const auto b = static_cast<std::uint32_t>(1 + ring * kWaterSegments + (s + 1) % kWaterSegments);
                const auto c = b + kWaterSegments;
                const auto d = a + kWaterSegments;
                _indices.insert(_indices.end(), {a, b, c, a, c, d});
            }
        }
    };
    // A fan from the centre vertex fills the hole inside the first ring.
    for (int s = 0; s < kWaterSegments; ++s)
        _indices.insert(_indices.end(), {0u, 1u + static_cast<std::uint32_t>(s),
                                         1u + static_cast<std::uint32_t>((s + 1) % kWaterSegments)});
    quads(0, kWaterWholeRings, 0, kWaterSegments);
    // An outer radius of 0 marks the piece that is drawn without a visibility test.
    _waterPieces.push_back({0, static_cast<int>(_indices.size()), 0.0f, 0.0f, 0.0f, 0.0f});
    constexpr int kPerSector = kWaterSegments / kWaterSectors;
    const float step = 2.0f * 3.14159265f / kWaterSectors;
    // Bands start at rings 18, 27, 36, 45, 54 and 63; the last is cut to 8 strips because ring 71
    // is the outermost. Six bands of 12 sectors make 72 pieces round the inner one.
    for (int from = kWaterWholeRings; from + 1 < kWaterRings; from += kWaterBandRings) {
        const int to = std::min(from + kWaterBandRings, kWaterRings - 1);
        for (int sector = 0; sector < kWaterSectors; ++sector) {
            const int first = static_cast<int>(_indices.size());
            quads(from, to, sector * kPerSector, (sector + 1) * kPerSector);
            // Each piece keeps its index range, radii and angles. Pieces follow one another in the
            // index buffer, which lets DrawWater join visible neighbours.
            _waterPieces.push_back({first, static_cast<int>(_indices.size()) - first, WaterRingRadius(from),
                                    WaterRingRadius(to), step * static_cast<float>(sector),
                                    step * static_cast<float>(sector + 1)});
        }
    }
    Upload(_vertices, _indices, _waterGrid);
}

// Tests the eight corners of a wedge round the piece. It says no when all of them lie beyond one
// and the same plane, so a piece near a corner of the view may be drawn for nothing, but one in
// view is not dropped.
bool SceneRenderer::WaterPieceSeen(const Frustum& frustum, Vector3 origin, const WaterPiece& piece) {
    // The waves rise and fall at most this far; the far edge pushed out so its chords hold the arc.
    constexpr float kReach = 1.2f;
    // A straight line between two points on the arc cuts inside it. For a 30 degree sector
    // dividing by cos(15 degrees) moves a 100 m edge out to about 103.5 m, and the line between
    // the new corners then clears the arc.
    const float outer = piece.outer / std::cos((piece.to - piece.from) * 0.5f);
    Vector3 corners[8];
    int n = 0;
    for (const float angle : {piece.from, piece.to}) {
        const Vector3 along(std::cos(angle), 0.0f, std::sin(angle));
        for (const float radius : {piece.inner, outer})
            for (const float height : {-kReach, kReach}) corners[n++] = origin + along * radius + Vector3(0.0f, height, 0.0f);
    }
    for (int p = 0; p < 6; ++p) {
        const glm::vec4& plane = frustum.Planes()[p];
        bool outside = true;
        // Plane normals point into the view, so one corner with a distance of 0 or more is enough
        // to clear this plane.
        for (const Vector3& corner : corners)
            if (glm::dot(Vector3(plane), corner) + plane.w >= 0.0f) outside = false;
        if (outside) return false;
    }
    return true;
}

// Creates the GL objects the first time and refills them after that, so a rebuilt terrain keeps
// its names. The vectors are copied by GL and can be reused at once.
void SceneRenderer::Upload(const std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices,
                           GpuMesh& mesh) {
    if (!mesh.vertexArray) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
    }
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so it has to be made while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
    const auto attribute = [stride](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // These numbers are the locations in kLitVertex; the water shader reads location 0 of the same
    // layout.
    attribute(0, 3, offsetof(ModelVertex, position));
    attribute(1, 3, offsetof(ModelVertex, normal));
    attribute(2, 4, offsetof(ModelVertex, color));
    attribute(3, 1, offsetof(ModelVertex, sway));
    attribute(4, 1, offsetof(ModelVertex, glow));
    // Unbound here so that a later index buffer binding cannot slip into this mesh's vertex array.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(indices.size());
}

void SceneRenderer::Release(GpuMesh& mesh) {
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    // Clearing the names makes a second Release do nothing and a later Upload start afresh.
    mesh = GpuMesh{};
}

// Looks the exact part mask up among the programs built so far and compiles on a miss, so a new
// combination costs a compile in the frame that first shows it.
unsigned SceneRenderer::Variant(ProgramFamily& family, unsigned parts) {
    for (const BuiltProgram& built : family.programs)
        if (built.parts == parts) return built.program;
    const std::string vertex = Source(family.vertex, parts, false);
    const std::string fragment = Source(family.fragment, parts, true);
    // A variant that does not build is remembered as 0 (told once), and draws nothing.
    const unsigned program = BuildGlProgram(vertex.c_str(), fragment.c_str(), family.name);
    // Frame -1 says the program has had no uniforms yet, so its next Use sends them.
    family.programs.push_back({parts, program, -1});
    return program;
}

void SceneRenderer::ReleasePrograms(ProgramFamily& family) {
    for (const BuiltProgram& built : family.programs)
        if (built.program) glDeleteProgram(built.program);
    family.programs.clear();
}

// Makes a variant current and returns it, or 0 when it did not build, in which case the caller
// skips the draw. Uniforms stay with their program while others are in use, so the frame's values
// are sent once a frame per program and not on each switch.
unsigned SceneRenderer::Use(ProgramFamily& family, unsigned parts) {
    const unsigned program = Variant(family, parts);
    // _bound stands for what GL has in use. Code that calls glUseProgram by itself must reset it,
    // or this test would leave the wrong program in place.
    if (program != _bound) {
        glUseProgram(program);
        _bound = program;
    }
    if (!program) return 0;
    // The search cannot miss: Variant has just found or added this mask.
    BuiltProgram& built = *std::find_if(family.programs.begin(), family.programs.end(),
                                        [parts](const BuiltProgram& b) { return b.parts == parts; });
    if (built.frame != _frame) {
        built.frame = _frame;
        SetSceneUniforms(program);
        // Lights and caustics are declared by the lit sources alone.
        if (&family == &_lit) SetLitUniforms(program);
    }
    return program;
}

// Finds the terrain's GPU mesh by its renderer's address and builds it again when the revision
// differs. The terrain needs at least 2 samples a side: with one, the slope's two neighbours would
// be the same sample and the division would be by zero. The returned reference holds until an
// entry is added or removed.
SceneRenderer::CachedTerrain& SceneRenderer::Terrain(const RenderTerrain& terrain) {
    auto it = std::find_if(_terrains.begin(), _terrains.end(),
                           [&](const CachedTerrain& cached) { return cached.terrain == terrain.terrain; });
    if (it == _terrains.end()) {
        _terrains.push_back(CachedTerrain{terrain.terrain, 0, 0, {}, {}});
        it = _terrains.end() - 1;
    }
    if (it->revision != terrain.revision) {
        const TerrainRenderer& source = *terrain.terrain;
        const int n = source.Resolution();
        const float cell = source.CellSize();
        const Vector3 origin = source.Origin();
        _vertices.clear();
        _indices.clear();
        _vertices.reserve(static_cast<std::size_t>(n) * n);
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) {
                const int left = std::max(x - 1, 0);
                const int right = std::min(x + 1, n - 1);
                const int back = std::max(z - 1, 0);
                const int front = std::min(z + 1, n - 1);
                // The slope across both neighbours, or towards the one there is at the border,
                // where the divisor shrinks to a single cell. With a cell of 2 m and neighbours at
                // heights 1 and 3 it is (3 - 1) / (2 * 2) = 0.5, and the normal leans to (-0.5, 1,
                // 0) before normalizing.
                const float slopeX = (source.Height(right, z) - source.Height(left, z)) / (cell * (right - left));
                const float slopeZ = (source.Height(x, front) - source.Height(x, back)) / (cell * (front - back));
                _vertices.push_back({origin + Vector3(x * cell, source.Height(x, z), z * cell),
                                     glm::normalize(Vector3(-slopeX, 1.0f, -slopeZ)), Vector4(1.0f), 0.0f, 0.0f});
            }
        }
        it->chunks.clear();
        // Chunks share their border samples: 65 samples a side give chunks from 0 to 32 and from
        // 32 to 64. The test z0 + 1 < n stops before a chunk without cells.
        for (int z0 = 0; z0 + 1 < n; z0 += kChunkCells) {
            for (int x0 = 0; x0 + 1 < n; x0 += kChunkCells) {
                const int x1 = std::min(x0 + kChunkCells, n - 1);
                const int z1 = std::min(z0 + kChunkCells, n - 1);
                TerrainChunk chunk;
                // Starts inside out so the first sample sets both limits.
                float low = 1e30f;
                float high = -1e30f;
                for (int z = z0; z <= z1; ++z)
                    for (int x = x0; x <= x1; ++x) {
                        low = std::min(low, source.Height(x, z));
                        high = std::max(high, source.Height(x, z));
                    }
                const Vector3 a = origin + Vector3(x0 * cell, low, z0 * cell);
                const Vector3 b = origin + Vector3(x1 * cell, high, z1 * cell);
                // The sphere round the chunk's bounding box, in the terrain's own space; Draw
                // carries the centre into the world.
                chunk.centre = (a + b) * 0.5f;
                chunk.radius = glm::length(b - a) * 0.5f;
                // Three index ranges over the same vertices, taking each sample, every second and
                // every fourth. A full chunk has 6144, 1536 and 384 indices.
                for (int lod = 0; lod < 3; ++lod) {
                    const int step = 1 << lod;
                    chunk.first[lod] = static_cast<int>(_indices.size());
                    for (int z = z0; z < z1; z += step) {
                        for (int x = x0; x < x1; x += step) {
                            // The last step is cut at the chunk's edge: with 30 cells and a step
                            // of 4 the last quad spans 28 to 30, so no strip is left open.
                            const int xn = std::min(x + step, x1);
                            const int zn = std::min(z + step, z1);
                            const auto index = [n](int ix, int iz) { return static_cast<std::uint32_t>(iz * n + ix); };
                            _indices.insert(_indices.end(), {index(x, z), index(xn, z), index(xn, zn), index(x, z),
                                                             index(xn, zn), index(x, zn)});
                        }
                    }
                    chunk.count[lod] = static_cast<int>(_indices.size()) - chunk.first[lod];
                }
                it->chunks.push_back(chunk);
            }
        }
        Upload(_vertices, _indices, it->mesh);
        // Noted after the upload, so an unchanged terrain goes straight to the cached mesh next
        // time.
        it->revision = terrain.revision;
        ++_terrainBuilds;
    }
    // Keeps the entry from being dropped at the end of Draw as unused.
    it->lastUsedFrame = _frame;
    return *it;
}

// Each pair of name and seed is built once and kept for the renderer's life. The reference holds
// until the next new model is added, so a caller should draw with it before asking for another.
const SceneRenderer::GpuMesh& SceneRenderer::Model(const std::string& name, int seed) {
    for (const CachedModel& cached : _models)
        if (cached.seed == seed && cached.name == name) return cached.mesh;
    _models.push_back(CachedModel{name, seed, {}});
    if (!BuildModelMesh(name, seed, _modelScratch)) {
        // The box is stored under the unknown name, so the warning is logged once per name and
        // seed and not in each frame.
        Log::Warning(fmt::format("There is no model '{}'; it draws as a box", name));
        BuildPrimitiveMesh(PrimitiveShape::Box, _scratch);
        // The failed build may have left something in the scratch mesh. The box takes a sway of 0
        // so the current does not bend it.
        _modelScratch.Clear();
        for (const MeshVertex& v : _scratch.vertices)
            _modelScratch.vertices.push_back({v.position, v.normal, Vector4(1.0f), 0.0f, 0.0f});
        _modelScratch.indices = _scratch.indices;
    }
    Upload(_modelScratch.vertices, _modelScratch.indices, _models.back().mesh);
    return _models.back().mesh;
}

// Reads the frame through _view and the members Draw derives from it, so it must not run before
// those are set. The instanced draws call it too, for a program outside the families.
void SceneRenderer::SetSceneUniforms(unsigned program) {
    const RenderFrame& frame = *_view;
    glUniformMatrix4fv(At(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.camera.viewProjection));
    glUniform3fv(At(program, "uCameraPosition"), 1, glm::value_ptr(frame.camera.position));
    glUniform1f(At(program, "uTime"), _time);
    glUniform3fv(At(program, "uSunDirection"), 1, glm::value_ptr(_sunDirection));
    glUniform3fv(At(program, "uSunColor"), 1, glm::value_ptr(_sunColor));
    glUniform3fv(At(program, "uAmbient"), 1, glm::value_ptr(Vector3(frame.ambientColor)));
    glUniform3fv(At(program, "uSky"), 1, glm::value_ptr(Vector3(frame.skyColor)));
    glUniform1f(At(program, "uWaterHeight"), _waterHeight);
    // The sine of the sun's height turned into day: full from 0.175 up, none at -0.075 and below,
    // so dusk spans the horizon.
    const float day = std::clamp(-_sunDirection.y * 4.0f + 0.3f, 0.0f, 1.0f);
    const Vector3 sky(frame.skyColor);
    glUniform1f(At(program, "uDay"), day);
    glUniform2f(At(program, "uSkyTurn"), std::cos(_skyRotation), std::sin(_skyRotation));
    // By day up to 12 percent white is mixed into the sky's colour to pale the horizon; at night
    // it stays as it is.
    glUniform3fv(At(program, "uHorizon"), 1, glm::value_ptr(glm::mix(sky, Vector3(1.0f), 0.12f * day)));
    // Clouds take their light from the sun by day and from the ambient and the sky at any hour, so
    // they do not turn black at night.
    const Vector3 clouds = (_sunColor * 0.45f * day + Vector3(frame.ambientColor) * 0.8f + sky * 0.25f) * 0.85f;
    glUniform3fv(At(program, "uCloudColour"), 1, glm::value_ptr(clouds));
    glUniform3fv(At(program, "uSkyTint"), 1, glm::value_ptr(_skyTint * _daylightTint));
    glUniform1f(At(program, "uExposure"), _exposure);
    glUniform3fv(At(program, "uFogColor"), 1, glm::value_ptr(_fogColor));
    glUniform1f(At(program, "uFogDensity"), frame.fogDensity);
    glUniform1f(At(program, "uFogStart"), _fogStart);
    glUniform1f(At(program, "uFogEnd"), _fogEnd);
    // Texture units, matching the order in which Draw binds them: 1 for the noise with mipmaps and
    // 3 for the one without.
    glUniform1i(At(program, "uNoise"), 1);
    glUniform1i(At(program, "uSharpNoise"), 3);
}

// All four places of each array are sent whatever the counts, since PrepareLights clears the
// unused ones. Passing the first element's address relies on the vectors lying close together in
// memory.
void SceneRenderer::SetLitUniforms(unsigned program) {
    const FrameLights& l = _lights;
    glUniform3fv(At(program, "uLightDirections"), kMaxLights, glm::value_ptr(l.directions[0]));
    glUniform3fv(At(program, "uLightColors"), kMaxLights, glm::value_ptr(l.colors[0]));
    glUniform3fv(At(program, "uExtraPositions"), kMaxLights, glm::value_ptr(l.extraPositions[0]));
    glUniform3fv(At(program, "uExtraDirections"), kMaxLights, glm::value_ptr(l.extraDirections[0]));
    glUniform3fv(At(program, "uExtraColors"), kMaxLights, glm::value_ptr(l.extraColors[0]));
    glUniform1fv(At(program, "uExtraRanges"), kMaxLights, l.extraRanges);
    glUniform1fv(At(program, "uExtraCones"), kMaxLights, l.extraCones);
    glUniform3fv(At(program, "uCausticLow"), 1, glm::value_ptr(_causticLow));
    glUniform3fv(At(program, "uCausticHigh"), 1, glm::value_ptr(_causticHigh));
    glUniform3fv(At(program, "uCausticColor"), 1, glm::value_ptr(_causticColor));
    glUniform1f(At(program, "uCausticStrength"), 1.0f);
    glUniform1f(At(program, "uCausticDistance"), _detail.causticDistance);
    glUniform1i(At(program, "uCaustics"), 0);
    // A starting value for the frame; Draw replaces it before each model.
    glUniform1f(At(program, "uSway"), _detail.sway ? 1.0f : 0.0f);
}

// Picks the lit variant for one draw from the frame's parts, the kind of mesh and a sphere in
// world space that must hold the whole draw. Too small a sphere would cut caustics off at a mesh's
// edge.
unsigned SceneRenderer::LitParts(Mode mode, Vector3 centre, float radius) const {
    unsigned parts = _frameParts;
    if (mode == Mode::Terrain) parts |= kTerrainPart;
    if (mode == Mode::Model) parts |= kModelPart;
    // Caustics fall only inside the projector's box, less than 45 m down and within their distance of the eye;
    // a draw wholly outside goes without the two texture reads on every pixel.
    if (_causticsOn) {
        // The sphere's box against the projector's box: they meet if neither lies wholly to one
        // side on any axis.
        const Vector3 low = centre - Vector3(radius);
        const Vector3 high = centre + Vector3(radius);
        const bool inBox = glm::all(glm::lessThanEqual(low, _causticHigh)) && glm::all(glm::greaterThanEqual(high, _causticLow));
        const bool wet = low.y < _waterHeight && high.y > _waterHeight - 45.0f;
        // Measures to the sphere's nearest point, so a large chunk counts as near when just its
        // edge is.
        const bool near = glm::length(centre - _view->camera.position) - radius < _detail.causticDistance;
        if (inBox && wet && near) parts |= kCaustics;
    }
    return parts;
}

// Draws a mesh with the lit program. The scale is passed apart from the world matrix so the shader
// can add the stretch between the two. Translucency and depth writing are as the caller left them.
void SceneRenderer::DrawMesh(const GpuMesh& mesh, const glm::mat4& world, Vector3 scale, float stretch, Vector4 color,
                             unsigned parts) {
    if (mesh.indexCount == 0) return;
    const unsigned program = Use(_lit, parts);
    if (!program) return;
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
    glUniformMatrix4fv(At(program, "uModel"), 1, GL_FALSE, glm::value_ptr(world));
    glUniformMatrix3fv(At(program, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3fv(At(program, "uScale"), 1, glm::value_ptr(scale));
    glUniform1f(At(program, "uStretch"), stretch);
    glUniform4fv(At(program, "uColor"), 1, glm::value_ptr(color));
    glBindVertexArray(mesh.vertexArray);
    // With the vertex array's own index buffer in place, the null pointer means an offset of 0
    // into it.
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
    _stats.triangles += mesh.indexCount / 3;
}

// The lights nearest the eye, as many as the settings allow, light everything in view.
void SceneRenderer::PrepareLights(const RenderFrame& frame) {
    // Unused places stay at their defaults instead of holding the last frame's lights.
    _lights = FrameLights{};
    FrameLights& l = _lights;
    // Directional lights are taken in the frame's order; those past the fourth are left out.
    l.count = std::min(static_cast<int>(frame.lights.size()), kMaxLights);
    for (int i = 0; i < l.count; ++i) {
        l.directions[i] = glm::normalize(frame.lights[i].direction);
        l.colors[i] = frame.lights[i].color * frame.lights[i].intensity;
    }
    struct Near {
        float distance;
        const RenderAdditionalLight* light;
    };
    Near nearest[kMaxLights];
    int count = 0;
    const int limit = std::clamp(frame.additionalLightsCount, 0, kMaxLights);
    for (const RenderAdditionalLight& light : frame.additionalLights) {
        // Distance to the edge of the lamp's reach, negative inside it. A lamp 12 m away with a
        // range of 10 counts as 2 and goes before one 8 m away with a range of 3, which counts as
        // 5.
        const float distance = glm::length(light.position - frame.camera.position) - light.range;
        // Keeps a short sorted list by insertion. When it is full the search starts one place past
        // the end: with a limit of 2 and distances 2 and 5 held, a new 3 passes the 5, stops at
        // the 2 and takes the second place, and the 5 drops out. A limit of 0 stores nothing.
        int at = count < limit ? count++ : limit;
        while (at > 0 && nearest[at - 1].distance > distance) {
            if (at < limit) nearest[at] = nearest[at - 1];
            --at;
        }
        if (at < limit) nearest[at] = {distance, &light};
    }
    for (int i = 0; i < count; ++i) {
        const RenderAdditionalLight& light = *nearest[i].light;
        l.extraPositions[i] = light.position;
        // A zero direction cannot be normalized without giving NaN, so +Z stands in for it.
        l.extraDirections[i] = glm::length(light.direction) > 0.0f ? glm::normalize(light.direction) : Vector3(0, 0, 1);
        l.extraColors[i] = light.color * light.intensity;
        // The shader divides by the range, so it must stay above 0.
        l.extraRanges[i] = std::max(light.range, 0.01f);
        // A 60 degree spot stores cos(30 degrees) = 0.866. Point lights store -2, below any
        // cosine, which the shader takes as having no cone.
        l.extraCones[i] = light.type == 1 ? std::cos(glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f)) : -2.0f;
    }
    l.extraCount = count;
}

// Fills the pixels that nothing has covered yet. The quad sits just in front of the far plane, so
// it must come after the solid things and before anything translucent, and it writes no depth.
void SceneRenderer::DrawSky(bool underWater) {
    // Light counts and the sea are masked out because the sky does not use them; leaving them in
    // would compile the same sky again for each count.
    unsigned parts = _frameParts & (kFogExp | kFogRange);
    if (underWater) parts |= kUnderWater;
    if (_sealed) parts |= kSealed;
    // The moon and the stars fade in as the sun goes down, as uDay falls below 1.
    if (!underWater && -_sunDirection.y * 4.0f + 0.3f < 1.0f) parts |= kNight;
    const unsigned program = Use(_sky, parts);
    if (!program) return;
    const glm::mat4 inverse = glm::inverse(_view->camera.viewProjection);
    glUniformMatrix4fv(At(program, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    // The clouds read the noise without mipmaps through uNoise. This has to follow Use, whose
    // first call in the frame points the sampler at unit 1.
    glUniform1i(At(program, "uNoise"), 3);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++_stats.drawCalls;
    // Back to the depth state that the rest of Draw works with.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Chooses the water variant from the material, sends its values, then draws the pieces of the grid
// in view with one call. It changes no blend or depth state; those come from Draw.
void SceneRenderer::DrawWater(const RenderItem& item, bool underWater) {
    // The water material's keywords switch waves, ripples, foam, reflections and see-through; without a
    // material all of them are on.
    const Material* material = item.material;
    const auto on = [material](const char* keyword) { return !material || material->IsKeywordEnabled(keyword); };
    // The fallback serves both a missing material and a material without that value.
    const auto value = [material](const char* name, float fallback) {
        return material && material->HasFloat(name) ? material->GetFloat(name) : fallback;
    };
    // Tiling 0.12 is the ripple size the shader was made for.
    const float tiling = on("_NORMALMAP") ? value("_NormalTiling", 0.12f) / 0.12f : 0.0f;
    // As with the sky, fog is the one thing taken over from the frame's parts. A _NormalTiling of
    // 0.24 gives a tiling of 2 and ripples half as wide; at 0 they are compiled out.
    unsigned parts = _frameParts & (kFogExp | kFogRange);
    if (underWater) parts |= kUnderWater;
    if (tiling > 0.0001f) parts |= kRipples;
    if (on("_FOAM")) parts |= kFoam;
    // This keyword turns reflections off, so the test is the reverse of the others, and without a
    // material they stay on.
    if (!(material && material->IsKeywordEnabled("_ENVIRONMENTREFLECTIONS_OFF"))) parts |= kReflections;
    const unsigned program = Use(_water, parts);
    if (!program) return;
    glUniform4fv(At(program, "uColor"), 1, glm::value_ptr(item.color));
    // Waves flatten out when the eye is right at the surface, so the view does not dip in and out.
    const float nearness = std::abs(_view->camera.position.y - _waterHeight);
    const float waves = on("_WAVES") ? 1.0f : 0.0f;
    // Full waves from 3 m away, half at 1.5 m, never under 0.15 of their height. From below they
    // are cut to 0.6, at most 1.08 * 0.6 = 0.65 m, which the wave reach in Draw has to cover.
    glUniform1f(At(program, "uWaveHeight"), waves * glm::clamp(nearness / 3.0f, 0.15f, 1.0f) * (underWater ? 0.6f : 1.0f));
    glUniform1f(At(program, "uRippleTiling"), tiling);
    glUniform1f(At(program, "uRippleSpeed"), value("_NormalSpeed", 0.12f) / 0.12f);
    glUniform1f(At(program, "uTranslucency"), on("_TRANSLUCENCY") ? 1.0f : 0.0f);
    // The material's own colour replaces the item's, sent a few lines above.
    if (material && material->HasColor("_Color"))
        glUniform4fv(At(program, "uColor"), 1, glm::value_ptr(material->GetColor("_Color")));
    // The pieces the view can see, neighbours in the index buffer joined into one range.
    const Frustum frustum(_view->camera.viewProjection);
    // Must be rounded down just as the vertex shader does it, or pieces would be tested up to a
    // metre from where they are drawn.
    const Vector3 origin(std::floor(_view->camera.position.x), _waterHeight, std::floor(_view->camera.position.z));
    _waterCounts.clear();
    _waterOffsets.clear();
    // No piece starts at -1, so the first visible one opens a new range and back() is not called
    // on an empty list.
    int end = -1;
    int triangles = 0;
    for (const WaterPiece& piece : _waterPieces) {
        if (piece.outer > 0.0f && !WaterPieceSeen(frustum, origin, piece)) continue;
        triangles += piece.count / 3;
        // The piece begins where the last visible one ended, so its range just grows: 0 to 600
        // followed by 600 to 900 becomes one range of 900.
        if (piece.first == end) {
            _waterCounts.back() += piece.count;
        } else {
            _waterCounts.push_back(piece.count);
            // GL takes the start as a byte offset dressed as a pointer: index 300 is byte 1200.
            _waterOffsets.push_back(reinterpret_cast<const void*>(static_cast<std::size_t>(piece.first) * sizeof(std::uint32_t)));
        }
        end = piece.first + piece.count;
    }
    glBindVertexArray(_waterGrid.vertexArray);
    glMultiDrawElements(GL_TRIANGLES, _waterCounts.data(), GL_UNSIGNED_INT, _waterOffsets.data(),
                        static_cast<GLsizei>(_waterCounts.size()));
    ++_stats.drawCalls;
    _stats.triangles += triangles;
}

// Adds specks and light shafts over the finished picture. Adding gives the same sum in any order,
// so nothing needs sorting, and depth is tested but not written. Draw calls it when the eye is
// under water.
void SceneRenderer::DrawParticles(const RenderFrame& frame) {
    const float depth = _waterHeight - frame.camera.position.y;
    const glm::mat4& view = frame.camera.view;
    // The rows of the view matrix are the camera's axes in the world; glm indexes by column first,
    // so a row is read across the columns. They turn each speck to face the eye.
    const Vector3 right(view[0][0], view[1][0], view[2][0]);
    const Vector3 up(view[0][1], view[1][1], view[2][1]);
    // Rays fall along the sunlight, bent steeper by the water.
    const Vector3 ray = glm::normalize(Vector3(_sunDirection.x * 0.35f, std::min(_sunDirection.y, -0.2f), _sunDirection.z * 0.35f));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVertexArray);
    // Draws one group of quads, four corners each, and is skipped when the count or the alpha is 0
    // or less.
    const auto draw = [&](bool rays, Vector3 anchor, Vector3 box, Vector2 size, Vector4 colour, int count) {
        if (count <= 0 || colour.a <= 0.0f) return;
        const unsigned program = Use(_particles, (_frameParts & (kFogExp | kFogRange)) | (rays ? kRays : 0u));
        if (!program) return;
        glUniform3fv(At(program, "uCameraRight"), 1, glm::value_ptr(right));
        glUniform3fv(At(program, "uCameraUp"), 1, glm::value_ptr(up));
        glUniform3fv(At(program, "uRayDirection"), 1, glm::value_ptr(ray));
        // The shader fades particles out by this width, before they reach the wall of the box
        // where they wrap and would be seen to jump.
        glUniform1f(At(program, "uBox"), std::max(box.x, box.z));
        glUniform3fv(At(program, "uAnchor"), 1, glm::value_ptr(anchor));
        // The shader takes positions modulo the box, so no side may be 0.
        glUniform3fv(At(program, "uBoxSize"), 1, glm::value_ptr(glm::max(box, Vector3(0.01f))));
        glUniform2fv(At(program, "uParticleSize"), 1, glm::value_ptr(size));
        glUniform4fv(At(program, "uParticleColor"), 1, glm::value_ptr(colour));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        ++_stats.drawCalls;
    };
    if (!frame.particleFields.empty()) {
        // The game's fields: tall billboards are light shafts, the rest drifting specks.
        for (const RenderParticleField& field : frame.particleFields) {
            // At least four times as tall as wide: 2.5 by 45 counts as shafts, 0.07 by 0.07 as
            // specks.
            const bool rays = field.particleSize.y >= field.particleSize.x * 4.0f;
            draw(rays, field.centre, field.boxSize, field.particleSize, field.color, field.count);
        }
    } else {
        const Vector3 fog = _fogColor;
        // Without fields in the frame a 24 m cloud of specks, tinted by the fog, surrounds the
        // camera.
        draw(false, frame.camera.position, Vector3(24.0f), Vector2(0.07f), Vector4(fog * 1.2f + Vector3(0.08f, 0.1f, 0.1f), 0.7f),
             _detail.speckCount);
        const float sunHeight = -_sunDirection.y;
        // Shafts need a sun above the horizon, at full strength from a height of 0.4, and fade
        // with the eye's depth to about 37 percent at 45 m.
        const float strength = glm::length(_sunColor) * glm::smoothstep(0.05f, 0.4f, sunHeight) * std::exp(-depth / 45.0f);
        if (strength > 0.01f)
            draw(true, frame.camera.position, Vector3(70.0f), Vector2(2.5f, 45.0f),
                 Vector4(0.55f, 0.85f, 0.88f, 0.10f * std::min(strength, 1.5f)), _detail.godRayCount);
    }
    // Depth writing must be on again for the next glClear to clear the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Resetting the size along with the names makes the next BeginScaled build the target anew.
void SceneRenderer::ReleaseScaled() {
    if (_scaledFramebuffer) glDeleteFramebuffers(1, &_scaledFramebuffer);
    if (_scaledColor) glDeleteRenderbuffers(1, &_scaledColor);
    if (_scaledDepth) glDeleteRenderbuffers(1, &_scaledDepth);
    _scaledFramebuffer = _scaledColor = _scaledDepth = 0;
    _scaledWidth = _scaledHeight = 0;
}

// Binds a target of the given size and sets the viewport to it, building it again only when the
// size has changed. On true the caller must copy the picture out and put its own framebuffer and
// viewport back.
bool SceneRenderer::BeginScaled(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width != _scaledWidth || height != _scaledHeight) {
        ReleaseScaled();
        glGenFramebuffers(1, &_scaledFramebuffer);
        glGenRenderbuffers(1, &_scaledColor);
        glGenRenderbuffers(1, &_scaledDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, _scaledColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, _scaledDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, _scaledFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _scaledColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _scaledDepth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Warning("The scaled render target is not complete; the world is drawn at full size");
            ReleaseScaled();
            // Full scale from now on, so the failed target is not tried again in each frame.
            _detail.renderScale = 1.0f;
            return false;
        }
        _scaledWidth = width;
        _scaledHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _scaledFramebuffer);
    glViewport(0, 0, width, height);
    return true;
}

// Draws the frame into whatever framebuffer and viewport are current, through a smaller target
// when the scale asks for it. A 1280 by 720 view at 0.5 is drawn at 640 by 360 and stretched. The
// caller's framebuffer and viewport are read first and restored after the copy.
void SceneRenderer::Submit(const RenderFrame& frame) {
    GLint viewport[4] = {0, 0, 0, 0};
    GLint target = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // The lower limit of a quarter keeps the picture readable and the target from shrinking to
    // nothing.
    const float scale = std::clamp(_detail.renderScale, 0.25f, 1.0f);
    const int width = static_cast<int>(static_cast<float>(viewport[2]) * scale);
    const int height = static_cast<int>(static_cast<float>(viewport[3]) * scale);
    // BeginScaled stands last because it binds the small target; the cheaper tests before it keep
    // that from happening when the frame is drawn at full size or has no camera.
    const bool scaled = scale < 0.999f && frame.hasCamera && BeginScaled(width, height);
    Draw(frame);
    if (!scaled) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _scaledFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    // Only colour is copied: GL allows linear filtering for colour but not for depth, so the
    // caller's depth buffer does not receive the scene's.
    glBlitFramebuffer(0, 0, width, height, viewport[0], viewport[1], viewport[0] + viewport[2],
                      viewport[1] + viewport[3], GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    ++_stats.drawCalls;
}

// Works out the frame's state, then draws terrain, instanced meshes, items with the sky between
// solid and translucent ones, and the particles. All state must be settled before the first Use,
// since a program keeps the values of its first use for the rest of the frame.
void SceneRenderer::Draw(const RenderFrame& frame) {
    // A new number makes the uniforms of all built programs out of date and is the clock by which
    // unused terrains are dropped.
    ++_frame;
    // The game's clock moves the waves, clouds and plants when the frame carries it, so a scenario draws the
    // same pictures every run.
    if (frame.globals && frame.globals->HasVector(ShaderGlobals::TimeName))
        _time = frame.globals->GetVector(ShaderGlobals::TimeName).y;
    _stats = RenderStats{};
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The screen has been cleared by now, so a frame without a camera shows the clear colour and
    // not the last picture.
    if (!frame.hasCamera || !_ready) return;
    // Points at the caller's frame, so it is good for this call and not beyond it.
    _view = &frame;
    // Other code may have changed the program in use since the last frame.
    _bound = 0;

    _hasWater = false;
    for (const RenderItem& item : frame.items) {
        // The first surface item sets the sea level from its position's height; any further ones
        // are drawn at that same level.
        if (!item.surface) continue;
        _hasWater = true;
        _waterHeight = item.world[3].y;
        break;
    }
    const bool underWater = _hasWater && frame.camera.position.y < _waterHeight;
    // Without any light the sun stands overhead and is black, which keeps the shaders' directions
    // valid.
    _sunDirection = Vector3(0.0f, -1.0f, 0.0f);
    _sunColor = Vector3(0.0f);
    // The first light stands in when none is marked as the sun; of several marked, the last wins.
    const RenderLight* sun = frame.lights.empty() ? nullptr : &frame.lights.front();
    for (const RenderLight& light : frame.lights)
        if (light.isSun) sun = &light;
    if (sun) {
        _sunDirection = glm::normalize(sun->direction);
        _sunColor = sun->color * sun->intensity;
        // The sun object keeps one direction all day; the day/night cycle dims it. The sky's sun follows the
        // light down: full at noon where the light stands, under the horizon by night (the moon, opposite
        // it, then stands over the sea and the stars come out). The world stays lit along the light itself.
        const float day = glm::smoothstep(0.15f, 0.75f, sun->intensity);
        const Vector3 toSun = -_sunDirection;
        // Rounding can push a normalized component just past 1, where asin would give NaN.
        const float noon = std::asin(glm::clamp(toSun.y, -1.0f, 1.0f));
        // Blends the height as an angle: an intensity of 0.75 or more gives the light's own
        // height, 0.15 or less gives -0.3 radians, about 17 degrees below the horizon.
        const float elevation = glm::mix(-0.3f, noon, day);
        // A sun straight overhead has no compass direction, so +Z is used rather than normalizing
        // a zero vector.
        const Vector2 flat = glm::length(Vector2(toSun.x, toSun.z)) > 1e-4f ? glm::normalize(Vector2(toSun.x, toSun.z))
                                                                             : Vector2(0.0f, 1.0f);
        _sunDirection = -Vector3(flat.x * std::cos(elevation), std::sin(elevation), flat.y * std::cos(elevation));
    }
    // Under water the game's fog material holds the fog when there is one; else the settings' fog, darkened
    // and turned bluer with depth.
    const float depth = _waterHeight - frame.camera.position.y;
    // 0 is no fog, 1 is by density, 2 is by start and end distance. The instanced program reads
    // the number itself, the others get it as a part.
    _fogMode = frame.fogEnabled ? 1 : 0;
    _fogColor = Vector3(frame.fogColor);
    // A forward renderer folds the fog pass into every surface's shading rather than reading depth after.
    const Material* fogPass = nullptr;
    // If several passes carry this colour, the last one holds the fog.
    for (const Material* pass : frame.screenPasses)
        if (pass && pass->HasColor("_FogColorStart")) fogPass = pass;
    if (fogPass) {
        _fogMode = 2;
        _fogColor = Vector3(fogPass->GetColor("_FogColorStart"));
        _fogStart = std::max(fogPass->GetFloat("_FogDistanceStart"), 0.0f);
        // Kept a little past the start so the range is not empty.
        _fogEnd = std::max(fogPass->GetFloat("_FogDistanceEnd"), _fogStart + 0.01f);
    } else if (underWater) {
        _fogColor = DeepFog(_fogColor, depth, Sunlight());
    }
    _exposure = 1.0f;
    _skyRotation = 0.0f;
    // The default tint, a deeper blue made from the sky's colour, unless the skybox brings its
    // own.
    _skyTint = Vector3(frame.skyColor) * Vector3(0.32f, 0.52f, 0.92f);
    if (frame.skybox) {
        if (frame.skybox->HasFloat("_Exposure")) _exposure = frame.skybox->GetFloat("_Exposure");
        if (frame.skybox->HasFloat("_Rotation")) _skyRotation = glm::radians(frame.skybox->GetFloat("_Rotation"));
        if (frame.skybox->HasColor("_SkyTint")) _skyTint = Vector3(frame.skybox->GetColor("_SkyTint"));
    }

    // Both sides of each triangle are drawn: the surface is seen from above and below, and leaves
    // from either side.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The sky goes behind the solid things, drawn after them so the pixels they cover cost nothing.
    bool sky = !frame.camera.camera || frame.camera.camera->ClearFlags() == CameraClearFlags::Sky;

    // Has to precede _frameParts, which takes the light counts, and the first Use, which sends the
    // lights.
    PrepareLights(frame);
    // The game's projector places the caustics; without one there are none.
    _causticLow = Vector3(1e9f);
    // With low above high the box is inside out and holds no point.
    _causticHigh = Vector3(-1e9f);
    _causticColor = Vector3(0.0f);
    _causticsOn = false;
    for (const RenderItem& item : frame.items) {
        if (!item.material || item.material->Shader() != "Caustic") continue;
        // A w of 0 leaves the position out, so this is the half size turned and scaled by the
        // matrix; the absolute value keeps it positive when an axis is flipped.
        const Vector3 half = glm::abs(Vector3(item.world * glm::vec4(item.size * 0.5f, 0.0f)));
        const Vector3 centre(item.world[3]);
        _causticLow = centre - half;
        _causticHigh = centre + half;
        // Scaled by the sun, with a floor of 0.3 so the pattern does not vanish at night.
        _causticColor = Vector3(item.material->GetColor("_Color")) * std::max(glm::length(_sunColor), 0.3f);
        _causticsOn = _hasWater && _detail.causticDistance > 0.0f;
        break;
    }
    _frameParts = Counts(_lights.count, _lights.extraCount);
    if (_fogMode == 1) _frameParts |= kFogExp;
    if (_fogMode == 2) _frameParts |= kFogRange;
    if (_hasWater) _frameParts |= kWater;
    // Units 3, 1 and 0 match the sampler numbers sent with the uniforms; 2 is left to the
    // instanced draws. Ending on unit 0 keeps it the active one.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, _sharpNoiseTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _noiseTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _causticTexture);

    // Past this distance the fog has swallowed everything.
    float visible = frame.camera.farClip;
    // Solves exp(-density * d) = 1 / 255 for d: at a density of 0.05 that is 5.54 / 0.05, about
    // 111 m. Nothing farther can change a pixel by a visible step.
    if (_fogMode == 1 && frame.fogDensity > 0.0f) visible = std::min(visible, -std::log(kFogCutoff) / frame.fogDensity);
    if (_fogMode == 2) visible = std::min(visible, _fogEnd);
    // The waves under water reach at most this far above and below the sea level.
    constexpr float kWaveReach = 0.7f;
    // The sky stands in for the surface, so a camera that clears to a colour keeps the surface.
    _sealed = sky && underWater && _fogMode != 0 &&
              depth - kWaveReach > visible * HighestRay(frame.camera.viewProjection, frame.camera.position);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    const Frustum frustum(frame.camera.viewProjection);
    const Vector3 eye = frame.camera.position;
    for (const RenderTerrain& terrain : frame.terrains) {
        // The reference is used up before the next terrain is asked for, which may move the cache.
        CachedTerrain& cached = Terrain(terrain);
        const glm::mat4& world = terrain.world;
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
        // Nearest first, so the depth test spares the far chunks' pixels that near ones cover.
        _chunkOrder.clear();
        for (std::size_t i = 0; i < cached.chunks.size(); ++i) {
            const TerrainChunk& chunk = cached.chunks[i];
            const Vector3 centre = Vector3(world * glm::vec4(chunk.centre, 1.0f));
            const float distance = std::max(glm::length(centre - eye) - chunk.radius, 0.0f);
            // Fog goes first, as a plain comparison, before the test against the six planes.
            if (distance > visible) {
                ++_stats.culledByFog;
                continue;
            }
            if (!frustum.IntersectsSphere(centre, chunk.radius)) continue;
            _chunkOrder.push_back({distance, static_cast<int>(i)});
        }
        std::sort(_chunkOrder.begin(), _chunkOrder.end(),
                  [](const ChunkDraw& a, const ChunkDraw& b) { return a.distance < b.distance; });
        // Chunks may switch between the variants with and without caustics. The per-terrain
        // uniforms are sent when the program changes, and a switch back just sends them again.
        unsigned bound = 0;
        for (const ChunkDraw& draw : _chunkOrder) {
            const TerrainChunk& chunk = cached.chunks[static_cast<std::size_t>(draw.chunk)];
            const Vector3 centre = Vector3(world * glm::vec4(chunk.centre, 1.0f));
            const unsigned program = Use(_lit, LitParts(Mode::Terrain, centre, chunk.radius * LargestScale(world)));
            if (!program) continue;
            if (program != bound) {
                bound = program;
                glUniformMatrix4fv(At(program, "uModel"), 1, GL_FALSE, glm::value_ptr(world));
                glUniformMatrix3fv(At(program, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
                glUniform3fv(At(program, "uScale"), 1, glm::value_ptr(Vector3(1.0f)));
                glUniform1f(At(program, "uStretch"), 0.0f);
                glUniform4fv(At(program, "uColor"), 1, glm::value_ptr(terrain.color));
                glBindVertexArray(cached.mesh.vertexArray);
            }
            // Distance to the chunk's near edge picks the sampling: every fourth sample past the
            // quarter distance, every second past the half distance, all of them nearer than that.
            const int lod = draw.distance > _detail.terrainQuarterDistance ? 2
                            : draw.distance > _detail.terrainHalfDistance  ? 1
                                                                           : 0;
            glDrawElements(GL_TRIANGLES, chunk.count[lod], GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(chunk.first[lod]) * sizeof(std::uint32_t)));
            ++_stats.drawCalls;
            ++_stats.terrainChunks;
            _stats.triangles += chunk.count[lod] / 3;
        }
    }

    // A software renderer's pixel threads start on the floor while the main thread shades the fish and plants.
    glFlush();
    // Drawn with the solid things, while depth writing is on and before any blending.
    DrawInstancedMeshes(frame);
    // The instanced draws bind programs of their own.
    _bound = 0;

    // Turns true at the first translucent item and stays so for the rest, which means the frame
    // must list its solid items before the translucent ones.
    bool blending = false;
    for (const RenderItem& item : frame.items) {
        const float radius = item.renderer ? item.renderer->LocalBoundingRadius() : 1.0f;
        // The sea surface reaches the horizon and has no useful centre, so it is not dropped by
        // distance. Four times the radius leaves room for items their matrix enlarges.
        if (!item.surface && glm::length(Vector3(item.world[3]) - eye) - radius * 4.0f > visible) {
            ++_stats.culledByFog;
            continue;
        }
        if (item.translucent && !blending) {
            // The sky has to be there before anything blends over it. Clearing the flag keeps it
            // from being drawn a second time after the loop.
            if (sky) DrawSky(underWater);
            sky = false;
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Translucent items are tested against depth but leave none, so they do not hide one
            // another.
            glDepthMask(GL_FALSE);
        }
        if (item.surface) {
            // When sealed, all of the surface lies beyond the fog and the sky pass paints fog in
            // its place.
            if (!_sealed) DrawWater(item, underWater);
            continue;
        }
        // The projector is there to place the caustics and has no shape of its own.
        if (item.material && item.material->Shader() == "Caustic") continue;
        // Bounds with room for the swaying and the shape's stretch.
        const Vector3 centre(item.world[3]);
        // A radius of 1 under a scale of 2 gives 1 * 2 * 1.5 + 0.5 = 3.5 m.
        const float reach = radius * LargestScale(item.world) * 1.5f + 0.5f;
        if (item.renderer && !item.renderer->Model().empty()) {
            const GpuMesh& mesh = Model(item.renderer->Model(), item.renderer->Seed());
            const unsigned parts = LitParts(Mode::Model, centre, reach);
            // A plant's material switches the wind; without one the detail level does.
            const bool sway = item.material ? item.material->IsKeywordEnabled("_WIND_ON") : _detail.sway;
            // Set after Use, because the first Use in a frame resets uSway to the detail level's
            // default. DrawMesh then asks for the same parts and finds the program already in
            // place.
            if (const unsigned program = Use(_lit, parts)) glUniform1f(At(program, "uSway"), sway ? 1.0f : 0.0f);
            DrawMesh(mesh, item.world, item.size, 0.0f, item.color, parts);
            continue;
        }
        // Keeps an unexpected shape value inside the four meshes made by Create.
        const int shape = std::clamp(static_cast<int>(item.shape), 0, 3);
        Vector3 scale = item.size;
        float stretch = 0.0f;
        // A capsule is scaled evenly by its width so its ends stay round, and its height comes
        // from pushing them apart: a size of (1, 3, 1) gives a scale of 1 and a stretch of (3 - 1)
        // / 2 = 1 each way. One lower than it is wide gets no stretch.
        if (item.shape == PrimitiveShape::Capsule) {
            scale = Vector3(item.size.x, item.size.x, item.size.z);
            stretch = std::max(0.0f, (item.size.y - item.size.x) * 0.5f);
        }
        DrawMesh(_primitives[shape], item.world, scale, stretch, item.color, LitParts(Mode::Lit, centre, reach));
    }
    // Still to do when the frame had no translucent item.
    if (sky) DrawSky(underWater);
    if (underWater) DrawParticles(frame);

    glBindVertexArray(0);
    glUseProgram(0);
    _bound = 0;
    // glClear obeys the depth mask, so it must be on again or the next frame would keep this
    // frame's depths.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // Frees meshes of terrains not drawn for 600 frames. A terrain that returns later is simply
    // built again by Terrain().
    std::erase_if(_terrains, [this](CachedTerrain& cached) {
        if (_frame - cached.lastUsedFrame < kTerrainKeepFrames) return false;
        Release(cached.mesh);
        return true;
    });
}

}  // namespace eng::gl
