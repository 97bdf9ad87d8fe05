#pragma once

#include <string>
#include <vector>

#include "app/Scenario.h"
#include "app/ScenarioPlayer.h"

namespace app {

class GameSession;

// Plays a scenario in the window one frame at a time, with the same meaning as a headless run (the same
// player carries out the commands): frame and wait commands each take that many window frames (the game
// stepping a fixed dt in each), the other commands act between frames.
class DesktopScript {
public:
    DesktopScript(std::vector<ScenarioCommand> commands, GameSession& session, double dt)
        : _player(std::move(commands), session, dt, "") {}

    // Carries out the commands due before the next frame. True when that frame should step the game; false
    // once the scenario has ended (or asked to quit), when the window should close.
    bool BeforeFrame() { return _player.BeforeFrame(); }
    // Call after each frame that stepped the game.
    void AfterFrame() { _player.AfterFrame(); }

    float DeltaTime() const { return static_cast<float>(_player.DeltaTime()); }
    // Why the scenario stopped early ("LINE: what is wrong"), or empty.
    const std::string& Error() const { return _player.ErrorAtLine(); }

private:
    ScenarioPlayer _player;
};

}  // namespace app
