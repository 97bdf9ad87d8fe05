#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class DayNightSystem : public eng::Component {
    ENG_COMPONENT("DayNightSystem")
    Game* _game = nullptr;
    bool _isApplyingDisabled = false;
    bool _isPausedByGameplay = false;

public:
    void Init(Game& game);
    void PostStartGame();
    void PerFrameProcess(float deltaTime) {}
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
    void ForceApplyOverWaterChanges() {}
    void SetMiddleDayTime() {}
    float CurrentFinalProgress() const { return 0.5f; }
    void ApplyUnderWaterChanges(float finalProgress) {}
    void SetDisableApplying(bool isDisabled) { _isApplyingDisabled = isDisabled; }
    float CalculateCustomFinalProgress(float progress) const { return progress; }
    void ApplyProgressChanges(float finalProgress) {}
    void SetPausedByGameplay(bool isPaused) { _isPausedByGameplay = isPaused; }
    bool IsPausedByGameplay() const { return _isPausedByGameplay; }

private:
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
