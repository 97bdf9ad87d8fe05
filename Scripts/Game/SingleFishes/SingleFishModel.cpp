/*
 * Draws one fish as a single instanced mesh posed from clips baked into textures. The first
 * LateUpdate runs Prepare, which finds the mesh and copies the textures of both clips into one
 * array. Each update then turns the animator's phase and trigger progress into seven vectors and
 * queues the draw. The draw is given pointers to the vectors, matrix and material, so these are
 * members and not locals of LateUpdate.
 */
#include "Scripts/Game/SingleFishes/SingleFishModel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {

namespace {

// The attack clip runs twice through one attack: a snap and a shake.
constexpr float kAttackRuns = 2.0f;
constexpr float kFadeSeconds = 0.2f;

// Here start is the clip's first texture within the shared array. A wrap mode above 4 is passed on
// as 0.
eng::Vector4 ClipInfo(const eng::BakedMeshAnimation& clip, int start) {
    return {static_cast<float>(start), static_cast<float>(clip.vertexCount),
            static_cast<float>(clip.textureWidth),
            static_cast<float>(clip.wrapMode <= 4 ? clip.wrapMode : 0)};
}

// Expresses a position in the clip as a start moment on the clock. At now 100, clipTime 0.5 and
// length 2 the clip runs from 99.5 to 101.5, so now minus start gives the 0.5 back.
eng::Vector4 ClipTime(const eng::BakedMeshAnimation& clip, float now, float clipTime) {
    const float start = now - clipTime;
    return {0.0f, static_cast<float>(clip.TotalFrames()), start, start + clip.length};
}

}  // namespace

void SingleFishModel::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_mesh", _mesh);
    visitor.Field("_swimClip", _swimClip);
    visitor.Field("_attackClip", _attackClip);
    visitor.Field("_animator", _animator);
    visitor.Field("_size", _size);
    visitor.Field("_color", _color);
}

bool SingleFishModel::Prepare() {
    // Set before the checks, so a failed setup is not tried, or logged, again in each frame.
    _prepared = true;
    if (!_swimClip || _mesh.empty()) {
        eng::Log::Error(fmt::format("SingleFishModel on '{}' has no mesh or no swim clip; it is not drawn",
                                    Object().Path()));
        return false;
    }
    _meshData = GetWorld().Service<eng::BakedAssetLibrary>().Mesh(_mesh);
    if (!_meshData) return false;
    int depth = 0;
    const eng::Texture2D* first = nullptr;
    // Swim comes before attack here and in the copy loop below, because LateUpdate computes the
    // clips' starts from that order. With 3 swim textures it passes 1 for swim and 4 for attack.
    for (eng::BakedMeshAnimation* clip : {_swimClip, _attackClip}) {
        if (!clip) continue;
        for (const eng::Texture2D* texture : clip->Textures()) {
            if (!texture) return false;
            if (!first) first = texture;
            // The layers of a texture array share one size, so both clips are held to the size of
            // the first texture found.
            if (texture->width != first->width || texture->height != first->height) {
                eng::Log::Error(
                    fmt::format("SingleFishModel on '{}': clip '{}' has a {}x{} texture, '{}' {}x{}",
                                Object().Path(), clip->animationName, texture->width, texture->height,
                                first->name, first->width, first->height));
                return false;
            }
            ++depth;
        }
    }
    if (!first) return false;
    _textures = std::make_unique<eng::Texture2DArray>(first->width, first->height, depth, first->format);
    int element = 0;
    for (eng::BakedMeshAnimation* clip : {_swimClip, _attackClip}) {
        if (!clip) continue;
        for (const eng::Texture2D* texture : clip->Textures()) _textures->CopyElement(*texture, element++);
    }
    _material.color = _color;
    _material.animTextures = _textures.get();
    return true;
}

void SingleFishModel::LateUpdate(float /*deltaTime*/) {
    if (!_prepared) _ready = Prepare();
    if (!_ready) return;
    eng::World& world = GetWorld();
    const float now = world.Service<eng::ShaderGlobals>().GetVector(eng::ShaderGlobals::TimeName).y;
    // Without an animator the fish swims at the pace of the clock and never attacks.
    const float phase = _animator ? _animator->SwimPhase() : now;
    const float progress = _animator ? _animator->TriggerProgress() : 0.0f;
    const eng::BakedMeshAnimation& swim = *_swimClip;
    const eng::Vector4 swimInfo = ClipInfo(swim, 1);
    const eng::Vector4 swimTime = ClipTime(swim, now, std::fmod(phase, swim.length));
    const eng::Vector4 swimScalar(swim.animScalar, 0.0f);
    _attacking = _attackClip && progress > 0.0f;
    if (_attacking) {
        const eng::BakedMeshAnimation& attack = *_attackClip;
        // Progress from 0 to 1 covers both runs of the clip. With a length of 1.2, progress 0.75
        // gives 1.8 elapsed, and fmod puts the clip at 0.6, halfway through the second run.
        const float elapsed = progress * attack.length * kAttackRuns;
        _vectors[0] = ClipTime(attack, now, std::fmod(elapsed, attack.length));
        _vectors[1] = ClipInfo(attack, 1 + swim.textureCount);
        _vectors[2] = eng::Vector4(attack.animScalar, 0.0f);
        // The bite grows out of the swim beat.
        const float fadeStart = now - elapsed;
        // The fade window starts with the attack. At now 100 and elapsed 0.05 it spans 99.95 to
        // 100.15, so a quarter of the fade is done. The swim vectors go along in slots 4 to 6 as
        // the clip to fade from.
        _vectors[3] = eng::Vector4(fadeStart, fadeStart + kFadeSeconds, kFadeSeconds, 0.0f);
        _vectors[4] = swimTime;
        _vectors[5] = swimInfo;
        _vectors[6] = swimScalar;
    } else {
        _vectors[0] = swimTime;
        _vectors[1] = swimInfo;
        _vectors[2] = swimScalar;
        // Clears the fade slots, so nothing of an earlier attack stays in them.
        _vectors[3] = eng::Vector4(0.0f);
        _vectors[4] = _vectors[5] = _vectors[6] = eng::Vector4(0.0f);
    }
    glm::mat4 m = Object().GetTransform().LocalToWorld();
    // Scaling the first three columns applies the size along the fish's own axes; the fourth
    // column, its position, stays as it is.
    m[0] *= _size.x;
    m[1] *= _size.y;
    m[2] *= _size.z;
    _matrix = m;
    eng::RenderInstancedDraw draw;
    draw.mesh = _meshData;
    draw.material = &_material;
    draw.matrices = &_matrix;
    draw.count = 1;
    for (int k = 0; k < 7; ++k) draw.vectors[k] = &_vectors[k];
    world.Service<eng::InstancedDrawQueue>().DrawMeshInstanced(draw);
}

}  // namespace game
