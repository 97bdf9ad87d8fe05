#pragma once

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class Player;

// Watches health, oxygen, food and water once a second, paused or not, and warns when one falls to its
// threshold: the attention sound, then a voice, an event for the display; for health a looping sound, for
// oxygen a highlight on the swim-up button. It also tells when a meter has risen above its threshold again.
class AttentionSystem : public eng::Component {
    ENG_COMPONENT("AttentionSystem")
    int _healthAmountAttention = 25;
    int _oxygenAmountAttention = 10;
    int _foodAmountAttention = 25;
    int _waterAmountAttention = 25;
    float _attentionSoundTime = 0.5f;
    eng::AudioClip* _attentionAudioClip = nullptr;
    eng::AudioClip* _healthWarningAudioClip = nullptr;
    eng::AudioClip* _oxygenWarningAudioClip = nullptr;
    eng::AudioClip* _foodWarningAudioClip = nullptr;
    eng::AudioClip* _waterWarningAudioClip = nullptr;
    eng::SceneObject* _goOverWaterButtonHighlighting = nullptr;
    AudioSystem* _audioSystem = nullptr;
    Player* _player = nullptr;
    bool _isHealthAttentionTriggered = false;
    bool _isOxygenAttentionTriggered = false;
    bool _isFoodAttentionTriggered = false;
    bool _isWaterAttentionTriggered = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // Without a game, for tests.
    void Init(AudioSystem* audioSystem, Player& player);
    // The flags follow the loaded meters without sounds, events or the highlight; only the health loop
    // starts or stops with its flag.
    void PostStartGame();
    void PerSecondProcess();

    void PlayAttention(const eng::AudioClip* voiceSound);

    bool IsHealthAttentionTriggered() const { return _isHealthAttentionTriggered; }
    bool IsOxygenAttentionTriggered() const { return _isOxygenAttentionTriggered; }
    bool IsFoodAttentionTriggered() const { return _isFoodAttentionTriggered; }
    bool IsWaterAttentionTriggered() const { return _isWaterAttentionTriggered; }

    eng::Event<> TriggerStartHealthAttentionEvent;
    eng::Event<> TriggerEndHealthAttentionEvent;
    eng::Event<> TriggerOxygenAttentionEvent;
    eng::Event<> TriggerFoodAttentionEvent;
    eng::Event<> TriggerEndFoodAttentionEvent;
    eng::Event<> TriggerWaterAttentionEvent;
    eng::Event<> TriggerEndWaterAttentionEvent;

private:
    void ProcessHealth();
    void ProcessOxygen();
    void ProcessNeed(float value, int threshold, bool& flag, const eng::AudioClip* voice, eng::Event<>& start,
                     eng::Event<>& end, const char* lowLine, const char* backLine);
    eng::Routine AttentionRoutine(const eng::AudioClip* voiceSound);
};

}  // namespace game
