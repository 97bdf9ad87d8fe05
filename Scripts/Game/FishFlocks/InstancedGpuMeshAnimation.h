/*
 * Plays baked mesh clips for many copies of one mesh, each copy having its own player. The
 * container owns the players, the copies' matrices and the shared texture array, and keeps one
 * pair of clocks. A player reads time through a clock pointer and advances only when its next tick
 * is due. The instanced player adds the vectors for the shader, which are read back through its
 * getters. Clips, meshes and source materials are held as raw pointers, so their owner must keep
 * them alive.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/render/BakedMesh.h"
#include "engine/scene/Component.h"

namespace eng {
// Used here only through pointers, so a declaration is enough and the header does not need the
// full type.
class Material;
class World;
}  // namespace eng

namespace game {

// The two clocks an animator reads: the engine's time (its own playback clock) and the shader's global time
// vector's y (what the vectors are timed against). The container refreshes them from the world.
struct GpuAnimationTime {
    float engineTime = 0.0f;
    float shaderTime = 0.0f;
};

// One copy's clip player: a clip, a playback clock ticking at its own frame rate, and pause and resume.
class BaseInstancedGpuMeshAnimator {
public:
    virtual ~BaseInstancedGpuMeshAnimator() = default;

    // The clip list arrives by pointer while fps arrives by value, so a later change of the
    // container's fps does not reach a player by itself.
    virtual void Init(int fps, eng::BakedMeshAnimation* defaultMeshAnimation,
                      const std::vector<eng::BakedMeshAnimation*>* meshAnimations);
    virtual bool DisplayFrame(int previousFrame);
    // Does nothing unless a subclass overrides it; the instanced player below does not.
    virtual void OnAnimationCompleted(bool stopUpdate) {}
    virtual bool StartCrossfade(int index, float speed);
    virtual void OnCurrentAnimationChanged() = 0;
    virtual void Play();
    virtual void Play(const std::string& animationName, float normalizedTime);
    virtual void Play(int index);
    virtual void Pause();
    virtual void RestartAnim();
    virtual void Crossfade(int index, float speed) = 0;
    virtual void SetTime(float time, bool instantUpdate);
    virtual void SetTimeNormalized(float time, bool instantUpdate);

    void PlayDefaultAnimation();
    // A cheap gate for the per-frame call: with _nextTick at 0.5, a call at 0.49 returns at once
    // and a call at 0.5 runs UpdateTick. Since _nextTick starts at 0, the first call with a time
    // of 0 or more ticks.
    void PerFrameProcess(float time) {
        if (time >= _nextTick) UpdateTick(time);
    }
    void SetSpeed(float speed) { _speed = speed; }
    // Keeps the pointer and not a copy, so later changes to the clock are seen without another
    // call. The clock must outlive this player.
    void SetClock(const GpuAnimationTime* clock) { _clock = clock; }

    float Speed() const { return _speed; }
    int Fps() const { return _fps; }
    int CurrentFrame() const { return _currentFrame; }
    int CurrentAnimIndex() const { return _currentAnimIndex; }
    eng::BakedMeshAnimation* CurrentAnimation() const { return _currentAnimation; }
    bool IsPaused() const { return _isPaused; }
    bool IsInitialized() const { return _initialized; }
    float CurrentAnimTime() const { return _currentAnimTime; }
    float NextTick() const { return _nextTick; }

protected:
    // Without a clock both times read as 0, so a player can be used before SetClock is called.
    float EngineTime() const { return _clock ? _clock->engineTime : 0.0f; }
    float ShaderNow() const { return _clock ? _clock->shaderTime : 0.0f; }
    int AnimationCount() const { return _animationCount; }
    const std::vector<eng::BakedMeshAnimation*>& Animations() const;
    void UpdateTick(float time);

    float _speed = 1.0f;
    int _fps = 30;
    int _currentFrame = 0;
    eng::BakedMeshAnimation* _defaultMeshAnimation = nullptr;
    // Borrowed: the vector must stay alive and at the same address for as long as the player reads
    // it.
    const std::vector<eng::BakedMeshAnimation*>* _meshAnimations = nullptr;
    float _nextTick = 0.0f;
    eng::BakedMeshAnimation* _currentAnimation = nullptr;
    // Starts at -1, which is no valid index, so test it before using it on the clip list.
    int _currentAnimIndex = -1;
    bool _isPaused = false;
    float _lastFrameTime = 0.0f;
    float _currentAnimTime = 0.0f;
    bool _initialized = false;
    // Starts at -1 so that it differs from the starting frame, 0.
    int _previousEventFrame = -1;
    int _animationCount = 0;
    const GpuAnimationTime* _clock = nullptr;
};

// The player of one instanced copy: its state as the vectors the fish shader reads.
class InstancedGpuMeshAnimator final : public BaseInstancedGpuMeshAnimator {
public:
    bool DisplayFrame(int previousFrame) override;
    void OnCurrentAnimationChanged() override;
    // All three Play overloads are overridden together. Overriding just one would hide the others
    // from callers that hold this type.
    void Play() override;
    void Play(const std::string& animationName, float normalizedTime) override;
    void Play(int index) override;
    void Pause() override;
    void RestartAnim() override;
    void Crossfade(int index, float speed) override;
    void SetTime(float time, bool instantUpdate) override;
    void SetTimeNormalized(float time, bool instantUpdate) override;

    eng::Vector4 AnimInfo() const { return _animInfo; }
    eng::Vector4 AnimTimeInfo() const { return _animTimeInfo; }
    // Has no member behind it, unlike the other vectors here, so it is produced on each call.
    eng::Vector4 AnimScalar() const;
    eng::Vector4 CrossfadeData() const { return _crossfadeData; }
    eng::Vector4 CrossfadeAnimScalar() const { return _crossfadeAnimScalar; }
    eng::Vector4 CrossfadeAnimInfo() const { return _crossfadeAnimInfo; }
    eng::Vector4 CrossfadeAnimTimeInfo() const { return _crossfadeAnimTimeInfo; }
    int TextureStartIndex() const { return _textureStartIndex; }

private:
    void RefreshTimeInfo();

    int _textureStartIndex = 0;
    eng::Vector4 _animInfo{0.0f};
    eng::Vector4 _animTimeInfo{0.0f};
    eng::Vector4 _crossfadeData{0.0f};
    eng::Vector4 _crossfadeAnimScalar{0.0f};
    eng::Vector4 _crossfadeAnimInfo{0.0f};
    eng::Vector4 _crossfadeAnimTimeInfo{0.0f};
};

// Many copies of one mesh, each with its own clip player, drawn with one instanced draw; the clip textures
// go into one texture array.
class InstancedGpuMeshAnimatorsContainer : public eng::Component {
    ENG_COMPONENT("InstancedGpuMeshAnimatorsContainer")

public:
    static constexpr const char* AnimTexturesProp = "_AnimTextures";

    void VisitFields(eng::FieldVisitor& visitor) override;

    virtual void Init(int entitiesCount);
    virtual void ProcessEntities(double time, float deltaTime, bool isVisible);
    virtual void ChangeEntitiesCount(int entitiesCount);
    virtual void UpdateMaterialPropertyBlock() {}

    void PerFrameProcess(double time, float deltaTime, bool isVisible);
    void PlayDefaultAnimation();
    void SetUseLod(bool useLod) { _useLod = useLod; }
    bool UseLod() const { return _useLod; }
    // Depends on the LOD flag at the time of the call, so a scale kept by the caller goes stale
    // after SetUseLod.
    eng::Vector3 GetFishScale() const { return _useLod ? _lod1FishScale : _fishScale; }

    // Reads the clocks again; every entry point does, tests set them by hand.
    void RefreshTime();
    GpuAnimationTime& Clock() { return _time; }

    // Counts matrices, while AnimatorCount counts players. They are two separate containers and
    // agree only if both are resized together.
    int Count() const { return static_cast<int>(_transformMatrices.size()); }
    const std::vector<glm::mat4>& TransformMatrices() const { return _transformMatrices; }
    // The index must lie between 0 and AnimatorCount() - 1: operator[] does not check it, and the
    // cast turns a negative value into a huge one.
    InstancedGpuMeshAnimator& AnimatorAt(int i) { return _animators[static_cast<std::size_t>(i)]; }
    int AnimatorCount() const { return static_cast<int>(_animators.size()); }
    // Null until the array is made. The container keeps ownership, so callers must not delete it
    // or keep it past the container's life.
    const eng::Texture2DArray* AnimationTextureArray() const { return _animationTextureArray.get(); }
    int TextureArrayGenerations() const { return _textureArrayGenerations; }
    bool IsGpuInstancingSupported() const { return _isGpuInstancingSupported; }
    // Off after a content error of its clips: nothing is drawn.
    bool HasClipError() const { return _clipError; }

    std::vector<eng::BakedMeshAnimation*>& MeshAnimations() { return _meshAnimations; }
    // Replaces the contents of _meshAnimations but not the vector object, so a pointer to the
    // vector stays valid while pointers to its elements do not. The flags _clipsChecked and
    // _clipError are left as they were.
    void SetClips(eng::BakedMeshAnimation* defaultClip, std::vector<eng::BakedMeshAnimation*> clips) {
        _defaultMeshAnimation = defaultClip;
        _meshAnimations = std::move(clips);
    }
    void SetMeshes(const eng::BakedMesh* mesh, const eng::BakedMesh* meshLod1) {
        _meshData = mesh;
        _meshLod1Data = meshLod1;
    }
    void SetFishScales(eng::Vector3 scale, eng::Vector3 lod1Scale) {
        _fishScale = scale;
        _lod1FishScale = lod1Scale;
    }
    void SetFps(int fps) { _fps = fps; }

protected:
    // Hands the draw its vectors; the base draws none.
    virtual void FillDraw(eng::RenderInstancedDraw& draw) {}
    void MakeAnimators(int from, int to);

    // The container starts at 60 and a player at 30; a player gets its rate through its Init.
    int _fps = 60;
    std::string _mesh;
    std::string _meshLod1;
    eng::Material* _materialSource = nullptr;
    eng::Material* _lod1MaterialSource = nullptr;
    eng::BakedMeshAnimation* _defaultMeshAnimation = nullptr;
    std::vector<eng::BakedMeshAnimation*> _meshAnimations;
    eng::Vector3 _fishScale{1.0f};
    eng::Vector3 _lod1FishScale{1.0f};
    bool _isGpuInstancingSupported = false;
    eng::InstancedMaterial _material;
    eng::InstancedMaterial _lod1Material;
    // The two materials are values and exist from construction, so a null test cannot tell whether
    // they have been set up; this flag does.
    bool _materialsMade = false;
    std::vector<glm::mat4> _transformMatrices;
    // A deque: the fish keep pointers to their animators while the count changes at the end.
    std::deque<InstancedGpuMeshAnimator> _animators;
    std::unique_ptr<eng::Texture2DArray> _animationTextureArray;
    bool _useLod = false;
    GpuAnimationTime _time;
    // Both mesh pointers are borrowed and may be null, which is their starting value.
    const eng::BakedMesh* _meshData = nullptr;
    const eng::BakedMesh* _meshLod1Data = nullptr;
    int _textureArrayGenerations = 0;
    bool _clipError = false;
    // Needed beside _clipError because a false error flag alone could mean either that the clips
    // passed or that nobody has looked at them yet.
    bool _clipsChecked = false;

private:
    void SetUpTextures();
    void GenerateTextureArray();
    bool CheckClips();
};

}  // namespace game
