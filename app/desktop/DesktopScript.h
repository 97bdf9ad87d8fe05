#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/Scenario.h"

namespace app {

class GameSession;

// Plays a scenario in the window one frame at a time, with the same meaning as a headless run: frame and
// wait commands each take that many window frames (the game stepping a fixed dt in each), the other
// commands act between frames.
class DesktopScript {
public:
    DesktopScript(std::vector<ScenarioCommand> commands, GameSession& session, double dt);

    // Carries out the commands due before the next frame. True when that frame should step the game; false
    // once the scenario has ended (or asked to quit), when the window should close.
    bool BeforeFrame();
    // Call after each frame that stepped the game.
    void AfterFrame();

    float DeltaTime() const { return static_cast<float>(_dt); }
    // Why the scenario stopped early ("LINE: what is wrong"), or empty.
    const std::string& Error() const { return _error; }

private:
    void RunCommand(const ScenarioCommand& command);

    std::vector<ScenarioCommand> _commands;
    GameSession& _session;
    ScenarioInput _input;
    double _dt;
    std::string _error;
    std::size_t _next = 0;
    long long _framesLeft = 0;
};

}  // namespace app
