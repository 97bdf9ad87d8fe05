/*
 * Plays a scenario between frames: BeforeFrame runs commands until one asks for frames, then lets
 * those frames through one call at a time, and AfterFrame tells the input that a frame has run.
 * RunCommand hands each command to the driver, the UI input, the key and pointer input or the
 * game's own command table, in that order. Log lines gather in a sink that each expect searches
 * and trims. Fail records the first error, after which BeforeFrame returns false and no further
 * command runs.
 */
#include "app/ScenarioPlayer.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "app/HeadlessApp.h"
#include "app/WorldCommands.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTree.h"

namespace app {

namespace {

bool HasExpect(std::vector<ScenarioCommand>::const_iterator from,
               std::vector<ScenarioCommand>::const_iterator to) {
    return std::any_of(from, to,
                       [](const ScenarioCommand& c) { return c.kind == ScenarioCommand::Kind::Expect; });
}

}  // namespace

// The keep flag is set before the sink is registered, so the first message written already meets
// the right value.
ScenarioLogLines::ScenarioLogLines(const std::vector<ScenarioCommand>& commands)
    : keep(HasExpect(commands.begin(), commands.end())) {
    eng::Log::AddSink(this);
}

ScenarioLogLines::~ScenarioLogLines() {
    eng::Log::RemoveSink(this);
}

// The level is ignored, so an expect can match an error line as well as an info line. The text is
// copied because the view need not outlive the call.
void ScenarioLogLines::Write(eng::LogLevel, std::string_view text) {
    if (keep) lines.emplace_back(text);
}

void ScenarioLogLines::Add(std::string line) {
    if (keep) lines.push_back(std::move(line));
}

// The initialisers lean on the declaration order in the class: _commands is filled first and
// _ownLines reads that member, since the parameter has been moved from by then. _lines comes after
// _ownLines because it may refer to it. A NaN dt fails both comparisons and so gets the default.
ScenarioPlayer::ScenarioPlayer(std::vector<ScenarioCommand> commands, GameSession& session, double dt,
                               std::string fileName, ScenarioLogLines* lines)
    : _commands(std::move(commands)),
      _session(session),
      _input(session.World().Service<eng::Input>(), session.World().Service<eng::UiTree>()),
      _dt(dt >= MinScenarioDt && dt <= MaxScenarioDt ? dt : DefaultScenarioDt),
      _fileName(std::move(fileName)),
      _ownLines(lines ? nullptr : std::make_unique<ScenarioLogLines>(_commands)),
      _lines(lines ? *lines : *_ownLines) {}

bool ScenarioPlayer::ExpectAhead() const {
    return HasExpect(_commands.begin() + static_cast<std::ptrdiff_t>(_next), _commands.end());
}

bool ScenarioPlayer::BeforeFrame() {
    eng::FrameDriver& driver = _session.Driver();
    // Commands that ask for no frames run back to back here. With `print save` then `frames 2`,
    // the first call runs both and returns true with one frame left, the second returns true with
    // none left, and the third goes on to the next command. _next moves on before the command
    // runs, so ExpectAhead sees only later ones.
    while (_framesLeft == 0 && _next < _commands.size() && !driver.QuitRequested() && _error.empty())
        RunCommand(_commands[_next++]);
    // A quit or an error ends the scenario even when frames are still owed.
    if (_framesLeft == 0 || driver.QuitRequested() || !_error.empty()) return false;
    --_framesLeft;
    _input.BeforeFrame();
    return true;
}

void ScenarioPlayer::AfterFrame() {
    _input.FrameRan();
}

void ScenarioPlayer::Fail(const ScenarioCommand& command, const std::string& what) {
    eng::Log::Error(what);
    _errorAtLine = fmt::format("{}: {}", command.line, what);
    _error = fmt::format("{}:{}", _fileName, _errorAtLine);
    _framesLeft = 0;
}

void ScenarioPlayer::Expect(const ScenarioCommand& command) {
    const std::string& text = command.path;
    // A plain, case-sensitive substring search that takes the oldest matching line.
    auto found = std::find_if(_lines.lines.begin(), _lines.lines.end(),
                              [&](const std::string& line) { return line.find(text) != std::string::npos; });
    if (found == _lines.lines.end()) {
        const std::string since =
            _lastExpectLine == 0 ? std::string("since the start")
                                 : fmt::format("since the one that line {}'s expect found", _lastExpectLine);
        Fail(command, fmt::format("expect: no log line {} contains '{}'", since, text));
        return;
    }
    // The next expect searches on from this line, so a row of expects checks an order (and several may
    // find parts of one line, such as a printed save).
    _lines.lines.erase(_lines.lines.begin(), found);
    _lastExpectLine = command.line;
    // Once the last expect has passed, nothing will search the lines again, so collecting stops
    // and the memory is given back.
    _lines.keep = ExpectAhead();
    if (!_lines.keep) _lines.lines.clear();
}

void ScenarioPlayer::RunCommand(const ScenarioCommand& command) {
    using Kind = ScenarioCommand::Kind;
    eng::FrameDriver& driver = _session.Driver();
    switch (command.kind) {
        case Kind::Frames:
            // The cast drops any fraction, so 2.9 gives 2 frames.
            _framesLeft = std::clamp(static_cast<long long>(command.amount), 0LL, MaxScenarioFrames);
            return;
        case Kind::Seconds:
            _framesLeft = FramesForSeconds(command.amount, _dt);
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
        case Kind::PrintSave: {
            // The printed document is one more line that an expect can search.
            std::string printed;
            PrintSave(_session.Store(), &printed);
            if (!printed.empty()) _lines.Add(std::move(printed));
            return;
        }
        case Kind::Expect:
            Expect(command);
            return;
        case Kind::Interact:
            if (std::string error = InteractCommand(command, _session, _input, _dt); !error.empty())
                Fail(command, error);
            return;
        case Kind::Click:
        case Kind::Press:
        case Kind::Release:
        case Kind::Drag:
        case Kind::DragItem:
        case Kind::SelectCell:
            if (std::string error = _input.ApplyUi(command, _dt); !error.empty()) {
                Fail(command, error);
                return;
            }
            // Zero unless a drag is under way, so a click lets the next command run at once. A
            // fresh drag with 10 steps needs 12 frames, and no other command runs until its
            // release has been fed.
            _framesLeft = _input.DragFrames();
            return;
        default:
            break;
    }
    std::string error;
    // Apply can return true and still set an error: the command was its own but could not be fed.
    // False means the command belongs to the game's table below.
    if (_input.Apply(command, &error)) {
        if (!error.empty()) Fail(command, error);
        return;
    }
    for (const GameCommand& entry : GameCommands()) {
        if (entry.kind != command.kind) continue;
        // The handler's result is not used, so a game command that fails leaves its message in the
        // log and the scenario plays on.
        entry.handler(command, _session);
        return;
    }
    eng::Log::Error(fmt::format("line {}: the game has no handler for this command", command.line));
}

}  // namespace app
