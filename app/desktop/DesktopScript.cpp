/*
 * Plays a list of commands against the window's frames. BeforeFrame runs commands until one asks
 * for frames, then uses up one of those and lets the input act; AfterFrame tells the input that
 * the frame ran, so the two calls go in pairs. A command with no case of its own is offered to the
 * input first and then to the game's table of handlers.
 */
#include "app/desktop/DesktopScript.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "app/HeadlessApp.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTree.h"

namespace app {

// A dt of zero or less becomes the fixed frame time, which also keeps the division for waits in
// seconds valid.
DesktopScript::DesktopScript(std::vector<ScenarioCommand> commands, GameSession& session, double dt)
    : _commands(std::move(commands)),
      _session(session),
      _input(session.World().Service<eng::Input>(), session.World().Service<eng::UiTree>()),
      _dt(dt > 0.0 ? dt : eng::ApplicationSettings::FixedFrameTime) {}

bool DesktopScript::BeforeFrame() {
    while (_framesLeft == 0 && _next < _commands.size() && !_session.Driver().QuitRequested() &&
           _error.empty())
        RunCommand(_commands[_next++]);
    // Frames still owed are dropped when a quit or an error comes up.
    if (_framesLeft == 0 || _session.Driver().QuitRequested() || !_error.empty()) return false;
    --_framesLeft;
    _input.BeforeFrame();
    return true;
}

void DesktopScript::AfterFrame() {
    _input.FrameRan();
}

void DesktopScript::RunCommand(const ScenarioCommand& command) {
    using Kind = ScenarioCommand::Kind;
    eng::FrameDriver& driver = _session.Driver();
    switch (command.kind) {
        case Kind::Frames:
            _framesLeft = std::max(0LL, static_cast<long long>(command.amount));
            return;
        case Kind::Seconds:
            // Rounds up: 1 second at a dt of 0.3 takes 4 frames. The small subtraction keeps a
            // quotient a hair above a whole number from costing one more.
            _framesLeft = std::max(0LL, static_cast<long long>(std::ceil(command.amount / _dt - 1e-9)));
            return;
        case Kind::AppPause:
            driver.SetApplicationPaused(true);
            return;
        case Kind::AppResume:
            driver.SetApplicationPaused(false);
            return;
        case Kind::AppQuit:
            driver.Quit();
            return;
        case Kind::PrintSave:
            PrintSave(_session.Store());
            return;
        case Kind::Click:
        case Kind::Press:
        case Kind::Release:
        case Kind::Drag:
            if (std::string error = _input.ApplyUi(command, _dt); !error.empty()) {
                eng::Log::Error(error);
                // A stored error makes BeforeFrame return false, which ends the play.
                _error = fmt::format("{}: {}", command.line, error);
                return;
            }
            // Holds back the next command until the drag has had its frames.
            _framesLeft = _input.DragFrames();
            return;
        default:
            break;
    }
    if (_input.Apply(command)) return;
    for (const GameCommand& entry : GameCommands()) {
        if (entry.kind != command.kind) continue;
        entry.handler(command, _session);
        return;
    }
    // Only logged: _error stays empty, so the play goes on with the next command.
    eng::Log::Error(fmt::format("line {}: the game has no handler for this command", command.line));
}

}  // namespace app
