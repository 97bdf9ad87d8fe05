/*
 * Ties the schools of fish to the rest of the game. Init wraps the player, height limit, quality
 * and audio systems in callbacks and hands them to InitWith, which stores them and subscribes to
 * the flocks' run-away events. PostInit then gives the flocks the address of the stored world, and
 * PostStartGame prepares them over several frames. The per-frame and per-second passes reach the
 * flocks only while SetActivity has switched the system on. Null entries in the flock list are
 * tolerated throughout.
 */
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderView.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {
// The game decides frustum tests without knowing the window; a phone held sideways.
constexpr float kCameraAspect = 16.0f / 9.0f;
}  // namespace

void FishFlocksSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_fishFlocks", _fishFlocks);
    visitor.Field("_fishFlockRunAwaySound", _fishFlockRunAwaySound);
}

// The callbacks capture the system pointers by value and look them up on each call, so the systems
// must outlive this one. Without a character system the player stands at the origin with a view
// distance of 250; without a quality system the fish count multiplier is 1.
void FishFlocksSystem::Init(Game& game) {
    _game = &game;
    AudioSystem* audio = game.GetAudioSystem();
    PlayerCharacterSystem* characters = game.GetPlayerCharacterSystem();
    _qualitySystem = game.GetQualitySystem();
    QualitySystem* quality = _qualitySystem;
    FishFlockWorld world;
    world.playerPosition = [characters] {
        return characters ? characters->PlayerPosition() : eng::Vector3(0.0f);
    };
    world.underWaterDistanceView = [characters] {
        return characters ? characters->UnderWaterDistanceView() : 250.0f;
    };
    Game* owner = &game;
    world.heightLimits = [owner](eng::Vector3 point, float margin, float& low, float& high) {
        owner->GetHeightLimits(point, margin, low, high);
    };
    world.fishesCountMultiplier = [quality] {
        return quality ? quality->FlockingFishesCountMultiplier() : 1.0f;
    };
    InitWith(
        std::move(world),
        [characters]() -> const eng::Camera* { return characters ? characters->PlayerCamera() : nullptr; },
        [audio](eng::AudioClip* clip, eng::Vector3 position) {
            if (audio) audio->PlayNearAudible3dSound(clip, position);
        });
    if (quality) quality->GeneralQualityChangedEvent.Add([this] { OnGeneralQualityChanged(); });
}

void FishFlocksSystem::InitWith(FishFlockWorld world, std::function<const eng::Camera*()> camera,
                                std::function<void(eng::AudioClip*, eng::Vector3)> playNearAudible) {
    _world = std::move(world);
    // A world handed in without a random source borrows the system's own member, so the pointer is
    // good only as long as this object stays in place.
    if (!_world.random) _world.random = &_random;
    _camera = std::move(camera);
    _playNearAudible = std::move(playNearAudible);
    Subscribe();
}

// Runs its loop once only, since a second handler on the same flock would play the sound twice.
// The flock list must therefore be filled before the first InitWith.
void FishFlocksSystem::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    for (FishFlock* flock : _fishFlocks)
        if (flock)
            flock->RunAwayEvent.Add([this](eng::Vector3 position) { PlayFishFlockRunAwaySound(position); });
}

void FishFlocksSystem::PostInit() {
    for (FishFlock* flock : _fishFlocks)
        if (flock) flock->PostInit(&_world);
}

eng::Routine FishFlocksSystem::PostStartGame() {
    _preparedFlocks = 0;
    for (FishFlock* flock : _fishFlocks) {
        if (flock) flock->PostStartGame();
        // Null entries are counted and waited for too, so the count ends at the length of the
        // list: five entries take five waits.
        ++_preparedFlocks;
        co_await eng::WaitFrames{1};
    }
}

void FishFlocksSystem::PerFrameProcess(double time, float deltaTime) {
    if (!_isActive) return;
    const eng::Camera* camera = _camera ? _camera() : nullptr;
    // Without a camera every point lies behind all planes: nothing counts as seen.
    glm::mat4 viewProjection(0.0f);
    // Every point then maps to clip coordinates (0, 0, 0, -1), where w + x and w - x are both -1,
    // and so on for y and z.
    viewProjection[3][3] = -1.0f;
    if (camera) viewProjection = camera->ProjectionMatrix(kCameraAspect) * camera->ViewMatrix();
    const eng::Frustum frustum(viewProjection);
    int index = 0;
    for (FishFlock* flock : _fishFlocks) {
        if (flock) flock->PerFrameProcess(time, deltaTime, frustum, index);
        // Advances past null entries as well, so a flock's index stays its position in the list.
        ++index;
    }
}

void FishFlocksSystem::PerSecondProcess() {
    if (!_isActive) return;
    for (FishFlock* flock : _fishFlocks)
        if (flock) flock->PerSecProcess();
}

void FishFlocksSystem::SetActivity(bool isActive) {
    // Flocks hear only of real changes; the system starts inactive, so a first call with false
    // does nothing.
    if (_isActive == isActive) return;
    _isActive = isActive;
    for (FishFlock* flock : _fishFlocks)
        if (flock) flock->SetVisibility(isActive);
}

void FishFlocksSystem::PlayFishFlockRunAwaySound(eng::Vector3 position) {
    if (_playNearAudible) _playNearAudible(_fishFlockRunAwaySound, position);
}

void FishFlocksSystem::OnGeneralQualityChanged() {
    for (FishFlock* flock : _fishFlocks)
        if (flock) flock->OnGeneralQualityChanged();
}

}  // namespace game
