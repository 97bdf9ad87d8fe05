/*
 * Turns the player's meters into warnings by edges, not levels: each meter has a flag, and sounds
 * and events go out just when that flag changes. Init must bind the player first, since the start
 * and per-second calls return at once without one. PostStartGame then sets the flags from the
 * loaded values, so that a game saved with low meters does not open with a burst of voices. From
 * then on PerSecondProcess compares the meters with their thresholds.
 */
#include "Scripts/Game/Attentions/AttentionSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Oxygen reads as the display shows it, truncated, both ways: a value between 10 and 11 would otherwise
// warn every other second.
int ShownOxygen(float value) {
    // The cast drops the fraction: with a threshold of 10, a value of 10.9 counts as 10 and is
    // low, while 11.0 is not.
    return static_cast<int>(value);
}

}  // namespace

void AttentionSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_healthAmountAttention", _healthAmountAttention);
    visitor.Field("_oxygenAmountAttention", _oxygenAmountAttention);
    visitor.Field("_foodAmountAttention", _foodAmountAttention);
    visitor.Field("_waterAmountAttention", _waterAmountAttention);
    visitor.Field("_attentionSoundTime", _attentionSoundTime);
    visitor.Field("_attentionAudioClip", _attentionAudioClip);
    visitor.Field("_healthWarningAudioClip", _healthWarningAudioClip);
    visitor.Field("_oxygenWarningAudioClip", _oxygenWarningAudioClip);
    visitor.Field("_foodWarningAudioClip", _foodWarningAudioClip);
    visitor.Field("_waterWarningAudioClip", _waterWarningAudioClip);
    visitor.Field("_goOverWaterButtonHighlighting", _goOverWaterButtonHighlighting);
}

void AttentionSystem::Init(Game& game) {
    // Without a player nothing is bound, and PostStartGame and PerSecondProcess do nothing while
    // _player is null.
    if (game.GetPlayer()) Init(game.GetAudioSystem(), *game.GetPlayer());
}

void AttentionSystem::Init(AudioSystem* audioSystem, Player& player) {
    _audioSystem = audioSystem;
    _player = &player;
    SafeSetActive(_goOverWaterButtonHighlighting, false);
}

void AttentionSystem::PostStartGame() {
    if (!_player) return;
    // A loaded health of 20 against a threshold of 25 sets the flag here, so ProcessHealth later
    // finds no change and stays silent. The loop has to start here for the same reason.
    if (_player->Health().Value() <= static_cast<float>(_healthAmountAttention)) {
        _isHealthAttentionTriggered = true;
        if (_audioSystem) _audioSystem->PlayLowHealthLoopSound();
    } else if (_audioSystem) {
        _audioSystem->StopLowHealthLoopSound();
    }
    if (ShownOxygen(_player->Oxygen().Value()) <= _oxygenAmountAttention) _isOxygenAttentionTriggered = true;
    if (_player->Food().Value() <= static_cast<float>(_foodAmountAttention)) _isFoodAttentionTriggered = true;
    if (_player->Water().Value() <= static_cast<float>(_waterAmountAttention))
        _isWaterAttentionTriggered = true;
}

void AttentionSystem::PerSecondProcess() {
    if (!_player) return;
    ProcessHealth();
    ProcessOxygen();
    ProcessNeed(_player->Food().Value(), _foodAmountAttention, _isFoodAttentionTriggered,
                _foodWarningAudioClip, TriggerFoodAttentionEvent, TriggerEndFoodAttentionEvent,
                "AttentionSystem. Low food", "AttentionSystem. Food is back");
    ProcessNeed(_player->Water().Value(), _waterAmountAttention, _isWaterAttentionTriggered,
                _waterWarningAudioClip, TriggerWaterAttentionEvent, TriggerEndWaterAttentionEvent,
                "AttentionSystem. Low water", "AttentionSystem. Water is back");
}

void AttentionSystem::ProcessHealth() {
    const float health = _player->Health().Value();
    const float threshold = static_cast<float>(_healthAmountAttention);
    if (!_isHealthAttentionTriggered && health <= threshold) {
        // The flag changes before the event is raised, so a handler that asks
        // IsHealthAttentionTriggered sees the new state.
        _isHealthAttentionTriggered = true;
        eng::Log::Info("AttentionSystem. Low health");
        if (_audioSystem) _audioSystem->PlayLowHealthLoopSound();
        PlayAttention(_healthWarningAudioClip);
        TriggerStartHealthAttentionEvent.Raise();
    } else if (_isHealthAttentionTriggered && health > threshold) {
        // Health must rise above the threshold, not just reach it: at exactly 25 of 25 the warning
        // stays on.
        _isHealthAttentionTriggered = false;
        eng::Log::Info("AttentionSystem. Health is back");
        if (_audioSystem) _audioSystem->StopLowHealthLoopSound();
        TriggerEndHealthAttentionEvent.Raise();
    }
}

void AttentionSystem::ProcessOxygen() {
    const int oxygen = ShownOxygen(_player->Oxygen().Value());
    if (!_isOxygenAttentionTriggered && oxygen <= _oxygenAmountAttention) {
        _isOxygenAttentionTriggered = true;
        eng::Log::Info("AttentionSystem. Low oxygen");
        SafeSetActive(_goOverWaterButtonHighlighting, true);
        PlayAttention(_oxygenWarningAudioClip);
        TriggerOxygenAttentionEvent.Raise();
    } else if (_isOxygenAttentionTriggered && oxygen > _oxygenAmountAttention) {
        // Recovery raises no event for oxygen; besides the log, hiding the highlight is its one
        // outward sign.
        _isOxygenAttentionTriggered = false;
        eng::Log::Info("AttentionSystem. Oxygen is back");
        SafeSetActive(_goOverWaterButtonHighlighting, false);
    }
}

// Food and water share this edge test. The flag is a reference to the caller's member, so the
// change lasts until the next second. With a threshold of 25, a fall from 26 to 25 warns once, 24
// is silent, and 25.5 raises the end event.
void AttentionSystem::ProcessNeed(float value, int threshold, bool& flag, const eng::AudioClip* voice,
                                  eng::Event<>& start, eng::Event<>& end, const char* lowLine,
                                  const char* backLine) {
    if (!flag && value <= static_cast<float>(threshold)) {
        flag = true;
        eng::Log::Info(lowLine);
        PlayAttention(voice);
        start.Raise();
    } else if (flag && value > static_cast<float>(threshold)) {
        flag = false;
        eng::Log::Info(backLine);
        end.Raise();
    }
}

void AttentionSystem::PlayAttention(const eng::AudioClip* voiceSound) {
    StartRoutine(AttentionRoutine(voiceSound));
}

eng::Routine AttentionSystem::AttentionRoutine(const eng::AudioClip* voiceSound) {
    if (_audioSystem) _audioSystem->PlaySound(_attentionAudioClip);
    // The wait counts from the start of the attention sound, and the voice follows it. Each call
    // runs its own routine, so warnings raised in the same second are not queued behind one
    // another.
    co_await eng::WaitSeconds{_attentionSoundTime};
    if (_audioSystem) _audioSystem->PlaySound(voiceSound);
}

}  // namespace game
