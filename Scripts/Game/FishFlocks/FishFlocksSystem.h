#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Scripts/Game/FishFlocks/FishFlock.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class Camera;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class PlayerCharacterSystem;
class QualitySystem;

// The schools of small fish round the diver; they live only while the under-water mode is on.
class FishFlocksSystem : public eng::Component {
    ENG_COMPONENT("FishFlocksSystem")

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // The same with the world, the camera and the sound handed in (tests, benchmarks).
    void InitWith(FishFlockWorld world, std::function<const eng::Camera*()> camera,
                  std::function<void(eng::AudioClip*, eng::Vector3)> playNearAudible);
    void PostInit();
    // Prepares one flock per frame.
    eng::Routine PostStartGame();
    void PerFrameProcess(double time, float deltaTime);
    void PerSecondProcess();
    void SetActivity(bool isActive);
    bool IsActive() const { return _isActive; }
    void PlayFishFlockRunAwaySound(eng::Vector3 position);
    void OnGeneralQualityChanged();

    const std::vector<FishFlock*>& Flocks() const { return _fishFlocks; }
    void SetFlocks(std::vector<FishFlock*> flocks) { _fishFlocks = std::move(flocks); }
    // Flocks prepared so far by the routine of the last PostStartGame.
    int PreparedFlocks() const { return _preparedFlocks; }
    const FishFlockWorld& World() const { return _world; }

private:
    void Subscribe();

    std::vector<FishFlock*> _fishFlocks;
    eng::AudioClip* _fishFlockRunAwaySound = nullptr;
    Game* _game = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    bool _isActive = false;
    bool _subscribed = false;
    FishFlockWorld _world;
    std::function<const eng::Camera*()> _camera;
    std::function<void(eng::AudioClip*, eng::Vector3)> _playNearAudible;
    // The flocks draw from a source of their own: thousands of fish draws must not move the rest of the
    // game's random sequence.
    eng::SeededRandom _random{0xF15Cu};
    int _preparedFlocks = 0;
};

}  // namespace game
