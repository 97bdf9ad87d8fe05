/*
 * Owns the choice of the active gameplay mode. Init caches the switchers by type, PostInit brings
 * them all to the off state, and after that each change goes through SwitchTo, which deactivates
 * the old mode, finds the new one and ends in FinishSwitch. Switches into or out of the room may
 * instead take a delayed path behind the loading screen, and further requests are refused while it
 * runs. The saved mode is only remembered on load and used when the game continues.
 */
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitcher.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/RandomAdsSystem/RandomAdsSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

using DE = zenk::game::dictionary_json::DictionaryExtensions;

void GameplaySwitchingSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_switchers", _switchers);
}

void GameplaySwitchingSystem::Init(Game& game) {
    _randomAdsSystem = game.GetRandomAdsSystem();
    // Read once, so a later change of this setting has no effect on this object.
    _isShowingAdsAtEnterLeavingBase = game.GetNativeSystem()->IsShowingAdsAtEnterLeavingBase();
    for (GameplaySwitcher* switcher : _switchers) {
        if (!switcher) continue;
        const GameplayType type = switcher->GetGameplayType();
        // The first switcher of a type wins; a later one is neither cached nor given OnInit.
        if (_switchersCache.contains(type)) {
            eng::Log::Error(
                fmt::format("Cache already contains switcher with gameplay '{}'", GameplayTypeName(type)));
            continue;
        }
        _switchersCache.emplace(type, switcher);
        switcher->OnInit(game);
    }
}

void GameplaySwitchingSystem::PostInit() {
    for (GameplaySwitcher* switcher : _switchers) {
        if (!switcher) continue;
        switcher->OnPostInit();
        // No mode has been activated yet, so the logic hook is skipped and only the UI and world
        // parts run.
        switcher->Deactivate(GameplayType::Unknown);
    }
}

GameplayType GameplaySwitchingSystem::ActiveGameplayType() const {
    return _currentSwitcher ? _currentSwitcher->GetGameplayType() : GameplayType::Unknown;
}

void GameplaySwitchingSystem::SwitchFromNewGame() {
    SwitchTo(GameplayType::OverWater, true);
}

void GameplaySwitchingSystem::SwitchFromContinueGame() {
    // Any other saved value, Unknown included, starts the game over water.
    const bool keepsSaved =
        _loadedGameplayType == GameplayType::UnderWater || _loadedGameplayType == GameplayType::Room;
    SwitchTo(keepsSaved ? _loadedGameplayType : GameplayType::OverWater, true);
}

void GameplaySwitchingSystem::SwitchTo(GameplayType type, bool initialState) {
    // A switch asked for while the delayed room switch runs would activate a mode twice.
    if (_isDelayedSwitchPending) {
        eng::Log::Warning(fmt::format("Switch to gameplay '{}' is ignored: a switch is in progress",
                                      GameplayTypeName(type)));
        return;
    }
    const GameplayType previous = _currentGameplay;
    if (_currentSwitcher) {
        // Tested before anything is taken down, so asking for the running mode changes nothing.
        if (_currentSwitcher->GetGameplayType() == type) {
            eng::Log::Warning(
                fmt::format("Switcher with gameplay '{}' is already active", GameplayTypeName(type)));
            return;
        }
        // The old mode is told the new type, which it needs to decide on copying coordinates and
        // hiding the screen.
        _currentSwitcher->Deactivate(type);
    }
    auto it = _switchersCache.find(type);
    if (it == _switchersCache.end()) {
        eng::Log::Error(fmt::format("Switcher with gameplay '{}' is not found", GameplayTypeName(type)));
        // The old mode is already down, so ActiveGameplayType has to report Unknown from here on.
        _currentSwitcher = nullptr;
        return;
    }
    // From over water to the room is delayed, from over to under water is not, and neither is the
    // first switch of a game.
    if (_isShowingAdsAtEnterLeavingBase && !initialState &&
        (type == GameplayType::Room || previous == GameplayType::Room)) {
        // Until the routine finishes, _currentSwitcher is still the mode just deactivated.
        StartRoutine(DelayedSwitchRoutine(it->second, type, previous));
        return;
    }
    FinishSwitch(it->second, type, previous, initialState);
}

void GameplaySwitchingSystem::FinishSwitch(GameplaySwitcher* switcher, GameplayType type,
                                           GameplayType previous, bool initialState) {
    // Set before Activate so that hooks asking for the active type get the new one. The events
    // come last, when the mode is fully up.
    _currentSwitcher = switcher;
    switcher->Activate(initialState, previous);
    _currentGameplay = type;
    GameplaySwitchedEvent.Raise();
    GameplaySwitchedEvent2.Raise(previous, type);
}

eng::Routine GameplaySwitchingSystem::DelayedSwitchRoutine(GameplaySwitcher* switcher, GameplayType type,
                                                           GameplayType previous) {
    // Makes SwitchTo refuse requests during the waits below.
    _isDelayedSwitchPending = true;
    auto* loading = MainLoadingScreenSystem::Instance();
    if (loading) {
        loading->Setup(1, 2);
        loading->ShowLoadingScreen();
    }
    // The waits add up to 0.6 seconds, with the ad requested halfway, between showing and hiding
    // the loading screen.
    co_await eng::WaitSeconds{0.3};
    if (_randomAdsSystem) _randomAdsSystem->ShowRandomAdsAtGameplaySwitched(previous, type);
    co_await eng::WaitSeconds{0.3};
    if (loading) loading->HideLoadingScreen();
    // Cleared before FinishSwitch, or a listener of its events could not ask for another switch.
    _isDelayedSwitchPending = false;
    FinishSwitch(switcher, type, previous, false);
}

zenk::game::dictionary_json::SaveMap GameplaySwitchingSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    // Stored as the enum's number, so renumbering GameplayType would change what existing saves
    // mean.
    DE::SetInt(map, "ActiveType", static_cast<int>(ActiveGameplayType()), 0, true);
    return map;
}

// The cast accepts any number; one that is neither under water nor room leads to over water in
// SwitchFromContinueGame.
void GameplaySwitchingSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    // Kept for the continue-game switch; the active mode changes only when gameplay starts.
    _loadedGameplayType = static_cast<GameplayType>(DE::GetInt(map, "ActiveType", 0));
}

}  // namespace game
