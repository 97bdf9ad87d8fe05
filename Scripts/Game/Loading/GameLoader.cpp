/*
 * Runs the scene load as a pair of nested coroutines and reports it to the loading screen, if
 * there is one. The outer routine shows the screen and waits a frame, then awaits the inner one,
 * which polls the load once a frame and turns its progress into label steps.
 */
#include "Scripts/Game/Loading/GameLoader.h"

#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"

namespace game {

namespace {
// The load progress a step of the label waits for; at most one step a frame.
bool ThresholdPassed(int counter, float progress) {
    switch (counter) {
        case 0:
            return progress > 0.25f;
        case 1:
            return progress > 0.5f;
        case 2:
            return progress > 0.75f;
        case 3:
            return progress > 0.85f;
        case 4:
            return progress >= 0.88f;
        case 5:
            return progress >= 0.9f;
        default:
            return false;
    }
}
}  // namespace

void GameLoader::Start() {
    StartRoutine(LoadingRoutine());
}

eng::Routine GameLoader::LoadingRoutine() {
    MainLoadingScreenSystem* loading = MainLoadingScreenSystem::Instance();
    if (loading) {
        loading->ShowLoadingScreen();
        loading->IncreaseTotalStepsCount(3);
        loading->IncrementProgressStep();
    }
    // Gives the screen just shown a frame before the load begins.
    co_await eng::NextFrame();
    co_await SceneLoadRoutine();
    if (loading) loading->IncrementProgressStep();
    co_await eng::NextFrame();
}

eng::Routine GameLoader::SceneLoadRoutine() {
    MainLoadingScreenSystem* loading = MainLoadingScreenSystem::Instance();
    // Six thresholds here and two steps in LoadingRoutine make 8, matching the 3 + 5 steps added
    // to the total.
    if (loading) loading->IncreaseTotalStepsCount(5);
    int shownCounter = 0;
    auto operation = GetWorld().Service<eng::SceneManager>().LoadSceneAsync(GameSceneIndex);
    while (!operation->IsDone()) {
        // Only the next threshold is tested, so a jump straight to 0.9 is spread over six frames;
        // steps still waiting when the load finishes are skipped.
        if (ThresholdPassed(shownCounter, operation->Progress())) {
            ++shownCounter;
            if (loading) loading->IncrementProgressStep();
        }
        co_await eng::NextFrame();
    }
}

}  // namespace game
