/*
 * Plays baked mesh clips for many instances and queues them as one instanced draw. Each animator
 * advances its clip time on the engine clock and mirrors the state into vectors on the shader
 * clock: clip layout, start and end time, and the outgoing clip of a crossfade. The container owns
 * the animators, the matrices, the texture array and the one time record that its animators share
 * by pointer. Init builds all of these; PerFrameProcess then refreshes the time, ticks the
 * animators and submits the draw. The time must be refreshed before anything that starts a clip,
 * since starting one stamps the current time.
 */
#include "Scripts/Game/FishFlocks/InstancedGpuMeshAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {

// Also right for negative input, because floor rounds down: -0.25 gives 0.75, not -0.25.
float Fraction(float value) {
    return value - std::floor(value);
}

// Rounds half away from zero, as the clock's frame is rounded.
int RoundAway(float value) {
    return static_cast<int>(std::round(value));
}

// Animations() returns a reference, so the empty case needs a list that outlives the call.
const std::vector<eng::BakedMeshAnimation*> kNoClips;

}  // namespace

// Base animator

const std::vector<eng::BakedMeshAnimation*>& BaseInstancedGpuMeshAnimator::Animations() const {
    return _meshAnimations ? *_meshAnimations : kNoClips;
}

// Keeps a pointer to the clip list, which must outlive the animator. The clip count is taken once,
// so a list that changes length later needs another Init. With an empty list the animator stays
// uninitialised and UpdateTick does nothing. The default clip may be null.
void BaseInstancedGpuMeshAnimator::Init(int fps, eng::BakedMeshAnimation* defaultMeshAnimation,
                                        const std::vector<eng::BakedMeshAnimation*>* meshAnimations) {
    _fps = fps;
    _defaultMeshAnimation = defaultMeshAnimation;
    _meshAnimations = meshAnimations;
    if (Animations().empty()) {
        eng::Log::Error("No animations for InstancedGpuMeshAnimator");
        _initialized = false;
        return;
    }
    _animationCount = static_cast<int>(Animations().size());
    _lastFrameTime = EngineTime();
    _initialized = true;
}

bool BaseInstancedGpuMeshAnimator::DisplayFrame(int previousFrame) {
    return _currentAnimation && previousFrame != _currentFrame;
}

// The switch is immediate here and the speed is unused; InstancedGpuMeshAnimator::Crossfade saves
// the outgoing clip's vectors before it calls this.
bool BaseInstancedGpuMeshAnimator::StartCrossfade(int index, float /*speed*/) {
    if (index < 0 || index >= _animationCount || index == _currentAnimIndex) return false;
    Play(index);
    return true;
}

// Resumes without rewinding. Resetting _lastFrameTime leaves the pause out of the clip time:
// paused at 10 and resumed at 15, the next tick would otherwise add five seconds.
void BaseInstancedGpuMeshAnimator::Play() {
    _isPaused = false;
    _nextTick = 0.0f;
    _lastFrameTime = EngineTime();
}

// The first clip with a matching name wins, and an unknown name changes nothing. A time of -1
// means keep the start that Play(int) chose; other values are clamped to 0 to 1.
void BaseInstancedGpuMeshAnimator::Play(const std::string& animationName, float normalizedTime) {
    const auto& clips = Animations();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (!clips[i] || clips[i]->animationName != animationName) continue;
        Play(static_cast<int>(i));
        if (normalizedTime != -1.0f) SetTimeNormalized(std::clamp(normalizedTime, 0.0f, 1.0f), false);
        return;
    }
}

void BaseInstancedGpuMeshAnimator::Play(int index) {
    // Asking for the clip that is already current is ignored, so calling this every frame does not
    // restart it; RestartAnim is the way to replay.
    if (index < 0 || index >= _animationCount || index == _currentAnimIndex) return;
    eng::BakedMeshAnimation* clip = Animations()[static_cast<std::size_t>(index)];
    if (!clip) return;
    _currentAnimIndex = index;
    _currentAnimation = clip;
    const float total = _speed * clip->playbackSpeed;
    // A clip that runs backwards without looping has to start at its end. Started at 0, its first
    // step would go below 0 and UpdateTick would pause it at once.
    if (total < 0.0f && !clip->IsLooping()) {
        _currentFrame = clip->TotalFrames();
        _currentAnimTime = clip->length;
    } else {
        _currentFrame = 0;
        _currentAnimTime = 0.0f;
    }
    _previousEventFrame = -1;
    _isPaused = false;
    _nextTick = EngineTime();
    // Must come after the index and clip are set, because the override derives its vectors from
    // both.
    OnCurrentAnimationChanged();
}

void BaseInstancedGpuMeshAnimator::Pause() {
    _isPaused = true;
}

void BaseInstancedGpuMeshAnimator::RestartAnim() {
    if (_currentAnimation) {
        const float total = _speed * _currentAnimation->playbackSpeed;
        const bool fromEnd = total < 0.0f && !_currentAnimation->IsLooping();
        _currentFrame = fromEnd ? _currentAnimation->TotalFrames() : 0;
        _currentAnimTime = fromEnd ? _currentAnimation->length : 0.0f;
    }
    _nextTick = 0.0f;
    _isPaused = false;
    _lastFrameTime = EngineTime();
}

// The time is in clip seconds and is clamped to the clip. Setting it on a paused animator also
// resumes playback. Without instantUpdate the frame number changes only at the next tick.
void BaseInstancedGpuMeshAnimator::SetTime(float time, bool instantUpdate) {
    if (!_currentAnimation) return;
    _currentAnimTime = std::clamp(time, 0.0f, _currentAnimation->length);
    if (_isPaused) Play();
    if (instantUpdate) UpdateTick(EngineTime());
}

// Takes a share of the clip: 0.25 of a 2 second clip becomes 0.5 seconds.
void BaseInstancedGpuMeshAnimator::SetTimeNormalized(float time, bool instantUpdate) {
    if (!_currentAnimation) return;
    SetTime(std::clamp(time, 0.0f, 1.0f) * _currentAnimation->length, instantUpdate);
}

void BaseInstancedGpuMeshAnimator::PlayDefaultAnimation() {
    if (_defaultMeshAnimation) Play(_defaultMeshAnimation->animationName, -1.0f);
}

// Advances by the time since the last tick rather than by a fixed step, so uneven calls still add
// up to the right clip time.
void BaseInstancedGpuMeshAnimator::UpdateTick(float time) {
    if (!_initialized) return;
    // The first tick starts a clip if none was chosen: the default one, or the first in the list
    // when there is no default.
    if (_currentAnimIndex < 0) {
        if (_defaultMeshAnimation) {
            Play(_defaultMeshAnimation->animationName, -1.0f);
        } else {
            Play(0);
        }
    }
    // The speed tests also protect the division by the combined speed below.
    if (!_currentAnimation || _isPaused || _speed == 0.0f || _currentAnimation->playbackSpeed == 0.0f) return;
    const float total = _speed * _currentAnimation->playbackSpeed;
    _currentAnimTime += total * (time - _lastFrameTime);
    // One clip frame later, scaled by speed: at 30 fps and combined speed 2 that is 1/60 second.
    // The absolute value serves backward play, and the lower bound keeps the next tick ahead at
    // very high speeds.
    _nextTick = time + std::max(1.0f / static_cast<float>(std::max(_fps, 1)) / std::abs(total), 0.0001f);
    _lastFrameTime = time;
    const float length = _currentAnimation->length;
    float normalized = 0.0f;
    if (length <= 0.0f) {
        normalized = 0.0f;
    } else if (_currentAnimation->wrapMode == 2) {
        // fmod keeps the sign of its input, so backward play needs the correction below: with
        // length 2, a time of -0.5 becomes 1.5.
        _currentAnimTime = std::fmod(_currentAnimTime, length);
        if (_currentAnimTime < 0.0f) _currentAnimTime += length;
        normalized = _currentAnimTime / length;
    } else if (_currentAnimation->wrapMode == 4) {
        // The clip time is not wrapped in this mode, since the run number is derived from it. With
        // length 2, time 0.5 is run 0 and ends as 0.75, while time 2.5 is run 1 and stays 0.25.
        const float cycles = std::floor(_currentAnimTime / length);
        const float remainder = _currentAnimTime - cycles * length;
        normalized = std::clamp(remainder / length, 0.0f, 1.0f);
        // Every second run goes backwards.
        if (static_cast<long long>(cycles) % 2 == 0) normalized = 1.0f - normalized;
    } else {
        // A clip that does not repeat holds its first or last pose: the time is pinned to the end
        // it passed, and the animator pauses with its next tick pushed out of reach.
        if (_currentAnimTime < 0.0f || _currentAnimTime > length) {
            _currentAnimTime = _currentAnimTime < 0.0f ? 0.0f : length;
            _isPaused = true;
            _nextTick = std::numeric_limits<float>::max();
        }
        normalized = std::clamp(_currentAnimTime / length, 0.0f, 1.0f);
    }
    // The result runs from 0 up to and including TotalFrames: with 30 frames, 0.5 gives 15 and 1.0
    // gives 30.
    _currentFrame = RoundAway(normalized * static_cast<float>(_currentAnimation->TotalFrames()));
}

// Instanced animator

eng::Vector4 InstancedGpuMeshAnimator::AnimScalar() const {
    if (!_currentAnimation) return eng::Vector4(0.0f);
    return eng::Vector4(_currentAnimation->animScalar, 0.0f);
}

// The base test runs first, so the time vector is rebuilt only when the frame number differs from
// the caller's.
bool InstancedGpuMeshAnimator::DisplayFrame(int previousFrame) {
    const bool changed = BaseInstancedGpuMeshAnimator::DisplayFrame(previousFrame);
    if (changed) RefreshTimeInfo();
    return changed;
}

// Rebuilds the clip vectors from the list and restarts the time window at the present shader time.
void InstancedGpuMeshAnimator::OnCurrentAnimationChanged() {
    if (!_currentAnimation) return;
    // Sums the textures of the clips before this one, counting from 1. If the earlier clips have 2
    // and 3 textures, the start is 6. GenerateTextureArray lays out its layers in the same list
    // order, so the two must change together.
    int start = 1;
    const auto& clips = Animations();
    for (int i = 0; i < _currentAnimIndex && i < static_cast<int>(clips.size()); ++i)
        if (clips[static_cast<std::size_t>(i)]) start += clips[static_cast<std::size_t>(i)]->textureCount;
    _textureStartIndex = start;
    // Wrap modes above 4 are passed on as 0.
    const int wrap = _currentAnimation->wrapMode <= 4 ? _currentAnimation->wrapMode : 0;
    _animInfo = eng::Vector4(static_cast<float>(start), static_cast<float>(_currentAnimation->vertexCount),
                             static_cast<float>(_currentAnimation->textureWidth), static_cast<float>(wrap));
    const float now = ShaderNow();
    const float total = _speed * _currentAnimation->playbackSpeed;
    // The duration carries the sign of the speed: a 2 second clip at combined speed -1 gives -2,
    // so the end lies before the start.
    const float duration = total != 0.0f ? _currentAnimation->length / total : _currentAnimation->length;
    _animTimeInfo =
        eng::Vector4(0.0f, static_cast<float>(_currentAnimation->TotalFrames()), now, now + duration);
}

void InstancedGpuMeshAnimator::RefreshTimeInfo() {
    if (!_currentAnimation) return;
    const float total = _speed * _currentAnimation->playbackSpeed;
    // A stopped clip (speed 0) would end at infinity; it keeps one clip length instead.
    const float duration = total != 0.0f ? _currentAnimation->length / total : _currentAnimation->length;
    // Moves the start back by the time already played. At combined speed 1, with shader time 10,
    // clip time 0.5 and length 2, the window is 9.5 to 11.5.
    const float start = ShaderNow() - _currentAnimTime;
    _animTimeInfo =
        eng::Vector4(0.0f, static_cast<float>(_currentAnimation->TotalFrames()), start, start + duration);
}

void InstancedGpuMeshAnimator::Play() {
    BaseInstancedGpuMeshAnimator::Play();
    RefreshTimeInfo();
}

void InstancedGpuMeshAnimator::Play(const std::string& animationName, float normalizedTime) {
    const eng::BakedMeshAnimation* before = _currentAnimation;
    BaseInstancedGpuMeshAnimator::Play(animationName, normalizedTime);
    RefreshTimeInfo();
    if (_currentAnimation && (!before || before->animationName != _currentAnimation->animationName))
        RestartAnim();
}

void InstancedGpuMeshAnimator::Play(int index) {
    // The old clip is remembered because the base call replaces it. When the name differs,
    // RestartAnim also resets the last tick time; otherwise the new clip's first tick would
    // include time that passed before it started.
    const eng::BakedMeshAnimation* before = _currentAnimation;
    BaseInstancedGpuMeshAnimator::Play(index);
    RefreshTimeInfo();
    if (_currentAnimation && (!before || before->animationName != _currentAnimation->animationName))
        RestartAnim();
}

// Freezes the pose by deriving the frame from the shader-time window, then collapsing that window
// onto the single frame.
void InstancedGpuMeshAnimator::Pause() {
    BaseInstancedGpuMeshAnimator::Pause();
    if (!_currentAnimation) return;
    const float now = ShaderNow();
    const float span = _animTimeInfo.w - _animTimeInfo.z;
    // A clip of zero length has an empty window, so the division is skipped and the share played
    // is 0.
    const float t = span != 0.0f ? std::clamp(Fraction((now - _animTimeInfo.z) / span), 0.0f, 1.0f) : 0.0f;
    const float last = _animTimeInfo.y;
    // Stays within 0 and last - 1: with 30 frames, a share of 0.5 gives 15 and 0.99 gives 29, not
    // 30. The outer max covers a clip with no frames, where last - 1 is -1.
    const float frame = std::max(std::nearbyint(std::min(std::ceil(last * t), last - 1.0f)), 0.0f);
    _currentFrame = static_cast<int>(frame);
    _animTimeInfo = eng::Vector4(frame, frame, now, now);
    // Lets a later Play() continue from the frozen share, because RefreshTimeInfo works from this
    // time.
    _currentAnimTime = t * _currentAnimation->length;
}

void InstancedGpuMeshAnimator::RestartAnim() {
    BaseInstancedGpuMeshAnimator::RestartAnim();
    OnCurrentAnimationChanged();
}

// Here speed is the length of the blend in seconds, not a rate: at shader time 10 with 0.5, the
// data vector holds 10, 10.5 and 0.5. With no current clip there is nothing to blend from, so the
// clip simply plays.
void InstancedGpuMeshAnimator::Crossfade(int index, float speed) {
    if (!_currentAnimation) {
        Play(index);
        return;
    }
    const float now = ShaderNow();
    _crossfadeData = eng::Vector4(now, now + speed, speed, 0.0f);
    // These copies must be taken before StartCrossfade, which overwrites the current clip's
    // vectors with those of the new one.
    _crossfadeAnimScalar = eng::Vector4(_currentAnimation->animScalar, 0.0f);
    _crossfadeAnimInfo = _animInfo;
    _crossfadeAnimTimeInfo = _animTimeInfo;
    StartCrossfade(index, speed);
}

// The base call goes first because the time vector is computed from the clip time it sets.
void InstancedGpuMeshAnimator::SetTime(float time, bool instantUpdate) {
    BaseInstancedGpuMeshAnimator::SetTime(time, instantUpdate);
    RefreshTimeInfo();
}

void InstancedGpuMeshAnimator::SetTimeNormalized(float time, bool instantUpdate) {
    BaseInstancedGpuMeshAnimator::SetTimeNormalized(time, instantUpdate);
    RefreshTimeInfo();
}

// Container

void InstancedGpuMeshAnimatorsContainer::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_fps", _fps);
    visitor.Field("_mesh", _mesh);
    visitor.Field("_meshLod1", _meshLod1);
    visitor.Field("_materialSource", _materialSource);
    visitor.Field("_lod1MaterialSource", _lod1MaterialSource);
    visitor.Field("_defaultMeshAnimation", _defaultMeshAnimation);
    // The order of this list matters: it defines the clip indices and the order of layers in the
    // texture array.
    visitor.Field("_meshAnimations", _meshAnimations);
    visitor.Field("_fishScale", _fishScale);
    visitor.Field("_lod1FishScale", _lod1FishScale);
}

// Animators hold a pointer to _time, so this one write updates the clock for the whole container.
void InstancedGpuMeshAnimatorsContainer::RefreshTime() {
    eng::World& world = GetWorld();
    _time.engineTime = static_cast<float>(world.GetClock().Time());
    _time.shaderTime = world.Service<eng::ShaderGlobals>().GetVector(eng::ShaderGlobals::TimeName).y;
}

// The animators keep the addresses of this container's time and clip list, so the container must
// stay in place while they exist.
void InstancedGpuMeshAnimatorsContainer::MakeAnimators(int from, int to) {
    for (int i = from; i < to; ++i) {
        InstancedGpuMeshAnimator& animator = _animators.emplace_back();
        animator.SetClock(&_time);
        animator.Init(_fps, _defaultMeshAnimation, &_meshAnimations);
    }
}

// Time is refreshed first because each new animator records it as its last tick. A negative count
// is treated as 0. Matrices start as zero, which draws nothing visible until real transforms are
// written.
void InstancedGpuMeshAnimatorsContainer::Init(int entitiesCount) {
    RefreshTime();
    const int n = std::max(entitiesCount, 0);
    _transformMatrices.assign(static_cast<std::size_t>(n), glm::mat4(0.0f));
    _animators.clear();
    MakeAnimators(0, n);
    SetUpTextures();
    _isGpuInstancingSupported = GetWorld().Service<eng::GraphicsCapabilities>().supportsInstancing;
}

// The verdict is kept after the first call, so clips changed later are not checked again and a
// failure stays for the container's lifetime. An empty list passes.
bool InstancedGpuMeshAnimatorsContainer::CheckClips() {
    if (_clipsChecked) return !_clipError;
    _clipsChecked = true;
    eng::BakedMeshAnimation* first = nullptr;
    for (eng::BakedMeshAnimation* clip : _meshAnimations) {
        if (!clip) {
            eng::Log::Error(
                fmt::format("{}. A clip of the list is missing; the container stays off", Object().Path()));
            _clipError = true;
            return false;
        }
        for (const eng::Texture2D* texture : clip->Textures()) {
            if (!texture) {
                eng::Log::Error(
                    fmt::format("{}. A texture of clip '{}' does not load; the container stays off",
                                Object().Path(), clip->animationName));
                _clipError = true;
                return false;
            }
            if (!first) first = clip;
            // The first texture found sets the size and format for the rest, because the layers of
            // a texture array share one size and one format.
            const eng::Texture2D* reference = first->Textures().front();
            if (texture->width != reference->width || texture->height != reference->height ||
                texture->format != reference->format) {
                eng::Log::Error(
                    fmt::format("{}. Clip '{}' has a {}x{} texture, clip '{}' {}x{}: every clip texture must "
                                "have one size; "
                                "the container stays off",
                                Object().Path(), clip->animationName, texture->width, texture->height,
                                first->animationName, reference->width, reference->height));
                _clipError = true;
                return false;
            }
        }
    }
    return true;
}

// Each part is made only if it does not exist yet, so another Init reuses it. Source colours are
// therefore copied once, and later edits to the source materials do not reach the copies.
void InstancedGpuMeshAnimatorsContainer::SetUpTextures() {
    if (!_materialsMade) {
        if (_materialSource && _materialSource->HasColor("_Color"))
            _material.color = _materialSource->GetColor("_Color");
        if (_lod1MaterialSource && _lod1MaterialSource->HasColor("_Color"))
            _lod1Material.color = _lod1MaterialSource->GetColor("_Color");
        _lod1Material.baked = false;
        _materialsMade = true;
    }
    if (!_meshData && !_mesh.empty()) _meshData = GetWorld().Service<eng::BakedAssetLibrary>().Mesh(_mesh);
    if (!_meshLod1Data && !_meshLod1.empty())
        _meshLod1Data = GetWorld().Service<eng::BakedAssetLibrary>().Mesh(_meshLod1);
    if (!_animationTextureArray) GenerateTextureArray();
    // The material only borrows the array, which the container owns; the pointer is null if no
    // array could be made.
    _material.animTextures = _animationTextureArray.get();
}

void InstancedGpuMeshAnimatorsContainer::GenerateTextureArray() {
    if (!CheckClips()) return;
    int width = 0;
    int height = 0;
    int depth = 0;
    const eng::Texture2D* firstTexture = nullptr;
    for (eng::BakedMeshAnimation* clip : _meshAnimations) {
        for (const eng::Texture2D* texture : clip->Textures()) {
            width = std::max(width, texture->width);
            height = std::max(height, texture->height);
            ++depth;
            if (!firstTexture) firstTexture = texture;
        }
    }
    if (depth == 0 || !firstTexture) return;
    eng::GraphicsCapabilities& device = GetWorld().Service<eng::GraphicsCapabilities>();
    const int mipmapLimit = device.globalTextureMipmapLimit;
    // This limit belongs to the device, not to this container, so it is put back after the copy. A
    // return added in between would leave it changed for everyone else.
    device.globalTextureMipmapLimit = 0;
    auto array = std::make_unique<eng::Texture2DArray>(width, height, depth, firstTexture->format);
    int element = 0;
    for (eng::BakedMeshAnimation* clip : _meshAnimations) {
        for (const eng::Texture2D* texture : clip->Textures()) {
            if (device.copyTextureSupport) {
                array->CopyElement(*texture, element);
            } else {
                array->SetPixels(texture->texels, element);
            }
            ++element;
        }
    }
    // Texels set by hand are applied once, after the last layer; the direct copy path does not
    // need this step.
    if (!device.copyTextureSupport) array->Apply(true, true);
    device.globalTextureMipmapLimit = mipmapLimit;
    _animationTextureArray = std::move(array);
    ++_textureArrayGenerations;
}

// The delta is unused because the animators work from the absolute time.
void InstancedGpuMeshAnimatorsContainer::ProcessEntities(double time, float /*deltaTime*/, bool isVisible) {
    if (!isVisible) return;
    const auto now = static_cast<float>(time);
    for (InstancedGpuMeshAnimator& animator : _animators) animator.PerFrameProcess(now);
}

// Entities are processed before the visibility test, so a derived container also gets its call on
// hidden frames. Drawing then needs instancing support, valid clips, at least one matrix and a
// mesh for the chosen level.
void InstancedGpuMeshAnimatorsContainer::PerFrameProcess(double time, float deltaTime, bool isVisible) {
    RefreshTime();
    ProcessEntities(time, deltaTime, isVisible);
    if (!isVisible || !_isGpuInstancingSupported || _clipError || _transformMatrices.empty()) return;
    const eng::BakedMesh* mesh = _useLod ? _meshLod1Data : _meshData;
    // Without clips there is no texture array: the first level has nothing to bend by and is not drawn.
    if (!mesh || (!_useLod && !_animationTextureArray)) return;
    UpdateMaterialPropertyBlock();
    eng::RenderInstancedDraw draw;
    draw.mesh = mesh;
    draw.material = _useLod ? &_lod1Material : &_material;
    // The draw takes the address of the matrices, not a copy, so the vector must not be resized
    // while the draw is being filled and queued.
    draw.matrices = _transformMatrices.data();
    draw.count = static_cast<int>(_transformMatrices.size());
    FillDraw(draw);
    GetWorld().Service<eng::InstancedDrawQueue>().DrawMeshInstanced(draw);
}

void InstancedGpuMeshAnimatorsContainer::PlayDefaultAnimation() {
    // This can be called outside the frame update, and starting a clip stamps the time, so the
    // clock is brought up to date first.
    RefreshTime();
    for (InstancedGpuMeshAnimator& animator : _animators) animator.PlayDefaultAnimation();
}

// An unchanged count returns early and keeps the matrices. Otherwise they are all reset to zero
// and must be written again before the next draw, while surviving animators keep their clip and
// time: going from 100 to 60 drops the last 40.
void InstancedGpuMeshAnimatorsContainer::ChangeEntitiesCount(int entitiesCount) {
    const int n = std::max(entitiesCount, 0);
    if (n == static_cast<int>(_transformMatrices.size())) return;
    RefreshTime();
    _transformMatrices.assign(static_cast<std::size_t>(n), glm::mat4(0.0f));
    while (static_cast<int>(_animators.size()) > n) _animators.pop_back();
    MakeAnimators(static_cast<int>(_animators.size()), n);
}

}  // namespace game
