#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace game {

// In the boot scene: shows the loading screen and loads the game scene asynchronously, advancing the percent
// label in fixed steps as the load goes on.
class GameLoader : public eng::Component {
    ENG_COMPONENT("GameLoader")

public:
    static constexpr int GameSceneIndex = 1;

protected:
    void Start() override;

private:
    eng::Routine LoadingRoutine();
    eng::Routine SceneLoadRoutine();
};

}  // namespace game
