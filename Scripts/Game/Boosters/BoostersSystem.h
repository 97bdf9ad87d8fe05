#pragma once

#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Boosters/BoosterType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Four timed boosters counted in whole seconds of gameplay, kept in section "BO". The effects live with the
// systems that ask IsBoosterActive.
class BoostersSystem : public eng::Component {
    ENG_COMPONENT("BoostersSystem")
    int _needsBoosterTimer = 0;
    int _swimSpeedBoosterTimer = 0;
    int _oxygenBoosterTimer = 0;
    int _experienceBoosterTimer = 0;

public:
    static constexpr std::string_view NeedsKey = "Needs";
    static constexpr std::string_view SpeedKey = "Speed";
    static constexpr std::string_view OxygenKey = "Oxygen";
    static constexpr std::string_view ExperienceKey = "Expa";

    // Raised when a booster gets time and when one runs out.
    eng::Event<> BoosterActivityChangedEvent;

    bool IsBoosterActive(BoosterType boosterType) const;
    int GetLeftTime(BoosterType boosterType) const;
    // What one activation adds now: longer blocks the more is left.
    int GetAddingTimeToBooster(BoosterType boosterType) const;
    void ActivateBooster(BoosterType boosterType);
    void PerSecondProcess();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    // Sets the timers and raises nothing: the readers recompute in their own post-start steps.
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

private:
    int* TimerOf(BoosterType boosterType);
    const int* TimerOf(BoosterType boosterType) const;
};

}  // namespace game
