#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "engine/core/Log.h"

namespace app {

class GameSession;

// Plays a scenario's commands against a running session, one frame at a time, for the headless runner and
// the desktop alike: frame and wait commands ask for that many frames (the game stepping `dt` in each), the
// other commands act between frames. A command that can no longer mean what it says (a UI node that cannot
// be chosen, an interaction button that is hidden, an `expect` whose text no log line holds) stops the
// scenario with an error.
class ScenarioPlayer {
public:
    ScenarioPlayer(std::vector<ScenarioCommand> commands, GameSession& session, double dt,
                   std::string fileName);
    ~ScenarioPlayer();
    ScenarioPlayer(const ScenarioPlayer&) = delete;
    ScenarioPlayer& operator=(const ScenarioPlayer&) = delete;

    // Carries out the commands due before the next frame. True when that frame should step the game;
    // false once the scenario has ended, asked to quit or stopped with an error.
    bool BeforeFrame();
    // Call after each frame that stepped the game.
    void AfterFrame();

    double DeltaTime() const { return _dt; }
    // Why the scenario stopped early, "FILE:LINE: what is wrong", or empty.
    const std::string& Error() const { return _error; }
    // The same without the file: "LINE: what is wrong".
    const std::string& ErrorAtLine() const { return _errorAtLine; }

private:
    // Keeps the log lines that the next `expect` searches.
    class ExpectSink final : public eng::LogSink {
    public:
        void Write(eng::LogLevel level, std::string_view text) override;
        std::vector<std::string> lines;
        bool keep = false;
    };

    void RunCommand(const ScenarioCommand& command);
    void Fail(const ScenarioCommand& command, const std::string& what);
    void Expect(const ScenarioCommand& command);
    bool ExpectAhead() const;

    std::vector<ScenarioCommand> _commands;
    GameSession& _session;
    ScenarioInput _input;
    double _dt;
    std::string _fileName;
    std::string _error;
    std::string _errorAtLine;
    std::size_t _next = 0;
    long long _framesLeft = 0;
    ExpectSink _sink;
    // The line of the last `expect` that passed, 0 before the first.
    int _lastExpectLine = 0;
};

}  // namespace app
