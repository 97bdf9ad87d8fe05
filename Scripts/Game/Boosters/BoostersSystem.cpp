/*
 * Keeps one countdown per booster, where a value above zero means active. TimerOf maps a type to
 * its field, and activation, queries and the per-second tick all go through it, while saving and
 * loading use the fields directly. Listeners hear of a start, an extension or an end through one
 * event without arguments, so they must ask again which boosters run.
 */
#include "Scripts/Game/Boosters/BoostersSystem.h"

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game/LoadedValues.h"
#include "engine/core/Log.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

std::string_view BoosterTypeName(BoosterType type) {
    switch (type) {
        case BoosterType::NeedsBooster: return "NeedsBooster";
        case BoosterType::SwimSpeedBooster: return "SwimSpeedBooster";
        case BoosterType::OxygenBooster: return "OxygenBooster";
        case BoosterType::ExperienceBooster: return "ExperienceBooster";
    }
    return {};
}

int* BoostersSystem::TimerOf(BoosterType boosterType) {
    // Reuses the const lookup so the mapping exists once; casting const away is allowed because
    // this overload is only called on a non-const object.
    return const_cast<int*>(static_cast<const BoostersSystem*>(this)->TimerOf(boosterType));
}

const int* BoostersSystem::TimerOf(BoosterType boosterType) const {
    switch (boosterType) {
        case BoosterType::NeedsBooster: return &_needsBoosterTimer;
        case BoosterType::SwimSpeedBooster: return &_swimSpeedBoosterTimer;
        case BoosterType::OxygenBooster: return &_oxygenBoosterTimer;
        case BoosterType::ExperienceBooster: return &_experienceBoosterTimer;
    }
    // Reached only by a value outside the enumerators, such as a bad cast from a number; public
    // callers check for it.
    return nullptr;
}

bool BoostersSystem::IsBoosterActive(BoosterType boosterType) const {
    const int* timer = TimerOf(boosterType);
    if (!timer) {
        eng::Log::Error(fmt::format("Booster '{}' is not exist", static_cast<int>(boosterType)));
        return false;
    }
    return *timer > 0;
}

int BoostersSystem::GetLeftTime(BoosterType boosterType) const {
    const int* timer = TimerOf(boosterType);
    return timer ? *timer : 0;
}

int BoostersSystem::GetAddingTimeToBooster(BoosterType boosterType) const {
    const int* timer = TimerOf(boosterType);
    if (!timer) return 600;
    // Whole minutes, rounded down: 59 s left counts as 0 and adds 600, while 659 s counts as 10
    // and adds 900. The limits fit repeated activation from zero: 600 s is 10 minutes and adds
    // 900, the resulting 1500 s is 25 minutes and adds 1200, and 2700 s is 45 minutes and adds
    // 1500.
    const int minutes = *timer / 60;
    if (minutes <= 0) return 600;
    if (minutes <= 10) return 900;
    if (minutes <= 25) return 1200;
    if (minutes <= 45) return 1500;
    return 1800;
}

void BoostersSystem::ActivateBooster(BoosterType boosterType) {
    int* timer = TimerOf(boosterType);
    if (!timer) return;
    *timer = SaturatingAdd(*timer, GetAddingTimeToBooster(boosterType));
    eng::Log::Info(fmt::format("BoostersSystem. {} runs for {} s", BoosterTypeName(boosterType), *timer));
    BoosterActivityChangedEvent.Raise();
}

void BoostersSystem::PerSecondProcess() {
    for (int type = 0; type < BoosterTypeCount; ++type) {
        // Used without a null check, so a new booster type needs its case in TimerOf as well as a
        // higher BoosterTypeCount.
        int* timer = TimerOf(static_cast<BoosterType>(type));
        // An idle timer stays at zero, so the end is announced once and not every second.
        if (*timer <= 0) continue;
        --*timer;
        if (*timer > 0) continue;
        eng::Log::Info(fmt::format("BoostersSystem. {} ended", BoosterTypeName(static_cast<BoosterType>(type))));
        BoosterActivityChangedEvent.Raise();
    }
}

DJ::SaveMap BoostersSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    DE::SetInt(map, NeedsKey, _needsBoosterTimer, 0);
    DE::SetInt(map, SpeedKey, _swimSpeedBoosterTimer, 0);
    DE::SetInt(map, OxygenKey, _oxygenBoosterTimer, 0);
    DE::SetInt(map, ExperienceKey, _experienceBoosterTimer, 0);
    return map;
}

void BoostersSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    // A negative time left is damage; it would never count down to its end.
    auto read = [map](std::string_view key) {
        return ClampLoaded("BoostersSystem", key, DE::GetInt(map, key, 0), 0, MaxLoadedCounter);
    };
    // All four timers are overwritten, and a missing key gives 0, so no time from an earlier
    // session carries over.
    _needsBoosterTimer = read(NeedsKey);
    _swimSpeedBoosterTimer = read(SpeedKey);
    _oxygenBoosterTimer = read(OxygenKey);
    _experienceBoosterTimer = read(ExperienceKey);
}

}  // namespace game
