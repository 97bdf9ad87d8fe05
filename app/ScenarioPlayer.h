#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "engine/core/Log.h"

namespace app {

class GameSession;

// The log lines that a scenario's next `expect` searches, kept from its construction on: a runner builds it
// before the session, so that the store's messages at the start count too. It keeps nothing while no
// `expect` lies ahead.
class ScenarioLogLines final : public eng::LogSink {
public:
    explicit ScenarioLogLines(const std::vector<ScenarioCommand>& commands);
    ~ScenarioLogLines() override;
    ScenarioLogLines(const ScenarioLogLines&) = delete;
    ScenarioLogLines& operator=(const ScenarioLogLines&) = delete;

    void Write(eng::LogLevel level, std::string_view text) override;
    void Add(std::string line);

    std::vector<std::string> lines;
    bool keep = false;
};

// Plays a scenario's commands against a running session, one frame at a time, for the headless runner and
// the desktop alike: frame and wait commands ask for that many frames (the game stepping `dt` in each), the
// other commands act between frames. A command that can no longer mean what it says (a UI node that cannot
// be chosen, an interaction button that is hidden, an `expect` whose text no log line holds) stops the
// scenario with an error.
class ScenarioPlayer {
public:
    // `lines` is where the expects search; without it the player keeps the lines from its own start on.
    ScenarioPlayer(std::vector<ScenarioCommand> commands, GameSession& session, double dt,
                   std::string fileName, ScenarioLogLines* lines = nullptr);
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
    std::unique_ptr<ScenarioLogLines> _ownLines;
    ScenarioLogLines& _lines;
    // The line of the last `expect` that passed, 0 before the first.
    int _lastExpectLine = 0;
};

}  // namespace app
