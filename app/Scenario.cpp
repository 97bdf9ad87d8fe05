/*
 * Turns scenario text into commands and plays the input ones with a single pointer and a set of
 * keys. Parsing is all or nothing: a line is split into words, its verb picks the parser, and the
 * first bad line drops the commands and leaves a message with file and line. When played, UI paths
 * and grid cells are first resolved to a screen point that a press can really reach. Held presses,
 * tapped keys and a running drag are kept between calls, so BeforeFrame has to run ahead of each
 * frame and FrameRan after it.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/inventory/ItemGridView.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace app {

namespace {

// Splits at spaces, tabs and carriage returns, so a file with CRLF line ends yields the same
// words. Runs of blanks give no empty words. The views point into the text behind line, which has
// to outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Succeeds only when the whole word is one finite number: "1.5x" fails on the leftover x, and
// "inf" or "nan", which from_chars accepts, on the last test. value can be changed even when this
// returns false.
bool ParseNumber(std::string_view word, double& value) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// A frame count that a command may run, as text for the messages.
std::string MaxFramesText() {
    return fmt::format("{}", MaxScenarioFrames);
}

// Seconds of game time that fit in MaxScenarioFrames frames at dt.
bool SecondsFit(double seconds, double dt) {
    return seconds / dt <= static_cast<double>(MaxScenarioFrames);
}

constexpr const char* kKeyUsage = "'key' takes a key name and one of down, up, tap";
constexpr const char* kPointerUsage = "'pointer' takes one of down, move, up and a position X Y";

// "key NAME down|up|tap", where the name may hold spaces ("Left Shift"); the action is the last word.
std::string ParseKey(const std::vector<std::string_view>& words, ScenarioCommand& command) {
    if (words.size() < 3) return kKeyUsage;
    const std::string_view action = words.back();
    if (action == "down")
        command.kind = ScenarioCommand::Kind::KeyDown;
    else if (action == "up")
        command.kind = ScenarioCommand::Kind::KeyUp;
    else if (action == "tap")
        command.kind = ScenarioCommand::Kind::KeyTap;
    else
        return fmt::format("{}, not '{}'", kKeyUsage, action);
    std::string name(words[1]);
    // Joins the words between the verb and the action with one space each. For "key Left Shift
    // tap" the name starts as "Left", i = 2 adds " Shift", and i = 3, the action, ends the loop.
    for (std::size_t i = 2; i + 1 < words.size(); ++i) (name += ' ') += words[i];
    const std::optional<eng::Key> key = eng::KeyFromName(name);
    if (!key) return fmt::format("unknown key '{}'", name);
    command.key = *key;
    return {};
}

std::string ParsePointer(const std::vector<std::string_view>& words, ScenarioCommand& command) {
    if (words.size() != 4) return kPointerUsage;
    if (words[1] == "down")
        command.kind = ScenarioCommand::Kind::PointerDown;
    else if (words[1] == "move")
        command.kind = ScenarioCommand::Kind::PointerMove;
    else if (words[1] == "up")
        command.kind = ScenarioCommand::Kind::PointerUp;
    else
        return fmt::format("'pointer' takes one of down, move, up, not '{}'", words[1]);
    double x = 0.0;
    double y = 0.0;
    // A finite double beyond float's range has no defined conversion to float, so such a position
    // counts as bad usage.
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!ParseNumber(words[2], x) || !ParseNumber(words[3], y) || std::abs(x) > kLargest ||
        std::abs(y) > kLargest)
        return kPointerUsage;
    command.position = eng::Vector2(static_cast<float>(x), static_cast<float>(y));
    return {};
}

std::string ParseLook(const std::vector<std::string_view>& words, ScenarioCommand& command) {
    constexpr const char* kUsage = "'look' takes two numbers PITCH YAW";
    // The body turns in floats: a larger angle would not convert.
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (words.size() != 3 || !ParseNumber(words[1], command.pitch) || !ParseNumber(words[2], command.yaw) ||
        std::abs(command.pitch) > kLargest || std::abs(command.yaw) > kLargest)
        return kUsage;
    command.kind = ScenarioCommand::Kind::Look;
    return {};
}

// "click PATH", "press PATH", "release PATH": the path is the rest of the line (names may hold spaces).
// "drag PATH DX DY SECONDS": the last three words are the numbers.
std::string ParseUi(const std::vector<std::string_view>& words, ScenarioCommand& command, double dt) {
    const std::string_view verb = words[0];
    const bool drag = verb == "drag";
    // Counting the numbers from the end is what lets the path hold spaces. "drag HUD/Big Slot 10
    // -5 0.5" has six words: the loop below joins words 1 and 2 into "HUD/Big Slot" and stops at i
    // = 3, where 3 + 3 is no longer below 6.
    const std::size_t numbers = drag ? 3 : 0;
    if (words.size() < 2 + numbers)
        return drag ? "'drag' takes a UI path, DX DY in canvas units and SECONDS"
                    : fmt::format("'{}' takes a UI path", verb);
    std::string path(words[1]);
    for (std::size_t i = 2; i + numbers < words.size(); ++i) (path += ' ') += words[i];
    command.path = std::move(path);
    if (verb == "click")
        command.kind = ScenarioCommand::Kind::Click;
    else if (verb == "press")
        command.kind = ScenarioCommand::Kind::Press;
    else if (verb == "release")
        command.kind = ScenarioCommand::Kind::Release;
    else
        command.kind = ScenarioCommand::Kind::Drag;
    if (!drag) return {};
    double dx = 0.0;
    double dy = 0.0;
    double seconds = 0.0;
    const std::size_t n = words.size();
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!ParseNumber(words[n - 3], dx) || !ParseNumber(words[n - 2], dy) ||
        !ParseNumber(words[n - 1], seconds) || std::abs(dx) > kLargest || std::abs(dy) > kLargest ||
        seconds < 0.0)
        return "'drag' takes a UI path, DX DY in canvas units and SECONDS that are not negative";
    if (!SecondsFit(seconds, dt))
        return fmt::format("'drag' of {} seconds runs more than {} frames", words[n - 1], MaxFramesText());
    command.offset = eng::Vector2(static_cast<float>(dx), static_cast<float>(dy));
    command.amount = seconds;
    return {};
}

// The numbers are read as doubles and then held to whole values from 0 to 1000, so "2.0" passes
// while "2.5" and "-1" fail. column and row are written only when both are good. Whether the grid
// really has such a cell is checked by CellTarget when the command runs.
bool ParseCell(std::string_view columnText, std::string_view rowText, int& column, int& row) {
    double c = 0.0;
    double r = 0.0;
    if (!ParseNumber(columnText, c) || !ParseNumber(rowText, r)) return false;
    if (c < 0 || r < 0 || c > 1000 || r > 1000 || c != std::floor(c) || r != std::floor(r)) return false;
    column = static_cast<int>(c);
    row = static_cast<int>(r);
    return true;
}

// "select GRID COLUMN ROW" and "drag-item GRID COLUMN ROW TOGRID COLUMN ROW"; grid paths hold no spaces.
std::string ParseGrid(const std::vector<std::string_view>& words, ScenarioCommand& command) {
    if (words[0] == "select") {
        if (words.size() != 4 || !ParseCell(words[2], words[3], command.column, command.row))
            return "'select' takes a grid's UI path and a cell: COLUMN ROW, whole numbers from 0";
        command.kind = ScenarioCommand::Kind::SelectCell;
        command.path = std::string(words[1]);
        return {};
    }
    // The positions are fixed: words 1 to 3 name the source cell and 4 to 6 the target. A space in
    // a grid path makes more than seven words and is refused here.
    if (words.size() != 7 || !ParseCell(words[2], words[3], command.column, command.row) ||
        !ParseCell(words[5], words[6], command.toColumn, command.toRow))
        return "'drag-item' takes a grid's UI path and a cell, then the target grid's path and cell: "
               "GRID COLUMN ROW TOGRID COLUMN ROW";
    command.kind = ScenarioCommand::Kind::DragItem;
    command.path = std::string(words[1]);
    command.toPath = std::string(words[4]);
    return {};
}

const char* VerbOf(ScenarioCommand::Kind kind) {
    switch (kind) {
        case ScenarioCommand::Kind::Click:
            return "click";
        case ScenarioCommand::Kind::Press:
            return "press";
        case ScenarioCommand::Kind::Release:
            return "release";
        case ScenarioCommand::Kind::Drag:
            return "drag";
        case ScenarioCommand::Kind::DragItem:
            return "drag-item";
        case ScenarioCommand::Kind::SelectCell:
            return "select";
        default:
            return "?";
    }
}

// "look-at X Y Z"; "where" and "interact" take nothing.
std::string ParseWorldCommand(const std::vector<std::string_view>& words, ScenarioCommand& command) {
    if (words[0] == "look-at") {
        constexpr const char* kUsage = "'look-at' takes three numbers X Y Z";
        double xyz[3] = {};
        constexpr double kLargest = std::numeric_limits<float>::max();
        if (words.size() != 4) return kUsage;
        for (int i = 0; i < 3; ++i)
            if (!ParseNumber(words[i + 1], xyz[i]) || std::abs(xyz[i]) > kLargest) return kUsage;
        command.kind = ScenarioCommand::Kind::LookAt;
        command.point =
            eng::Vector3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
        return {};
    }
    if (words.size() != 1) return fmt::format("'{}' takes nothing", words[0]);
    command.kind = words[0] == "where" ? ScenarioCommand::Kind::Where : ScenarioCommand::Kind::Interact;
    return {};
}

}  // namespace

long long FramesForSeconds(double seconds, double dt) {
    // The negated comparisons send NaN to 0 as well.
    if (!(seconds > 0.0) || !(dt > 0.0)) return 0;
    // Rounds up to whole frames: 0.05 s at a dt of 0.02 is 2.5 and so 3 frames. The 1e-9 keeps a
    // quotient that division left a hair too high, such as 3.0000000000000004, at 3 frames instead
    // of 4.
    const double frames = std::ceil(seconds / dt - 1e-9);
    // The parser keeps a scenario's seconds below this; the clamp only keeps the cast defined.
    return frames >= static_cast<double>(MaxScenarioFrames) ? MaxScenarioFrames
                                                            : static_cast<long long>(frames);
}

ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName, double dt) {
    ScenarioParseResult result;
    // Written as a negated range so that NaN falls back to the default too.
    if (!(dt >= MinScenarioDt && dt <= MaxScenarioDt)) dt = DefaultScenarioDt;
    int lineNumber = 0;
    std::size_t start = 0;
    // The <= lets a last empty line through, and that line ends the loop. For "frames 1" plus a
    // newline, 9 characters, the second pass starts at 9, finds no newline, sets end to 9 and
    // leaves at the empty-words test.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before blank and comment lines are skipped, so messages and command.line match
        // the file as an editor shows it.
        ++lineNumber;
        start = end + 1;
        // A # cuts the line wherever it stands, also inside a path or the text of "expect".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // Drops what was parsed so far, so a caller cannot run half a scenario. It only records
        // the error; each use has to be followed by a return.
        auto fail = [&](std::string what) {
            result.commands.clear();
            result.error = fmt::format("{}:{}: {}", fileName, lineNumber, what);
        };
        const std::string_view verb = words[0];
        ScenarioCommand command;
        command.kind = ScenarioCommand::Kind::Frames;
        command.line = lineNumber;
        if (verb == "frames" || verb == "seconds") {
            double amount = 0.0;
            if (words.size() != 2 || !ParseNumber(words[1], amount) || amount < 0) {
                fail(fmt::format("'{}' takes one number that is not negative", verb));
                return result;
            }
            if (verb == "frames" && amount != std::floor(amount)) {
                fail("'frames' takes a whole number");
                return result;
            }
            if (verb == "frames" && amount > static_cast<double>(MaxScenarioFrames)) {
                fail(fmt::format("'frames' takes at most {} frames, not {}", MaxFramesText(), words[1]));
                return result;
            }
            if (verb == "seconds" && !SecondsFit(amount, dt)) {
                fail(fmt::format("'seconds {}' runs more than {} frames of {} s", words[1], MaxFramesText(),
                                 dt));
                return result;
            }
            command.kind = verb == "frames" ? ScenarioCommand::Kind::Frames : ScenarioCommand::Kind::Seconds;
            command.amount = amount;
        } else if (verb == "app") {
            if (words.size() != 2) {
                fail("'app' takes one of pause, resume, quit");
                return result;
            }
            if (words[1] == "pause")
                command.kind = ScenarioCommand::Kind::AppPause;
            else if (words[1] == "resume")
                command.kind = ScenarioCommand::Kind::AppResume;
            else if (words[1] == "quit")
                command.kind = ScenarioCommand::Kind::AppQuit;
            else {
                fail(fmt::format("'app' takes one of pause, resume, quit, not '{}'", words[1]));
                return result;
            }
        } else if (verb == "print-save") {
            if (words.size() != 1) {
                fail("'print-save' takes nothing");
                return result;
            }
            command.kind = ScenarioCommand::Kind::PrintSave;
        } else if (verb == "expect") {
            // The text is the rest of the line as written, inner spaces kept.
            std::string_view rest = line.substr(line.find("expect") + 6);
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            // The carriage return of a CRLF line goes here; left in, it would become part of the
            // text that a log line must contain.
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.remove_suffix(1);
            if (rest.empty()) {
                fail("'expect' takes the text that a log line must contain");
                return result;
            }
            command.kind = ScenarioCommand::Kind::Expect;
            command.path = std::string(rest);
        } else if (verb == "read" || verb == "locate") {
            // The first match of the verb is the verb itself, as only blanks can stand before it.
            // The path keeps its inner spaces as written, unlike ParseUi, which joins words with
            // single ones.
            std::string_view rest = line.substr(line.find(verb) + verb.size());
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.remove_suffix(1);
            if (rest.empty()) {
                fail(fmt::format("'{}' takes the path of a UI node", verb));
                return result;
            }
            command.kind = verb == "read" ? ScenarioCommand::Kind::Read : ScenarioCommand::Kind::Locate;
            command.path = std::string(rest);
        } else if (verb == "click" || verb == "press" || verb == "release" || verb == "drag") {
            if (const std::string what = ParseUi(words, command, dt); !what.empty()) {
                fail(what);
                return result;
            }
        } else if (verb == "select" || verb == "drag-item") {
            if (const std::string what = ParseGrid(words, command); !what.empty()) {
                fail(what);
                return result;
            }
        } else if (verb == "key" || verb == "pointer" || verb == "look" || verb == "look-at" ||
                   verb == "where" || verb == "interact") {
            // An empty string means success for each of these parsers; otherwise it is the message
            // that fail prefixes with file and line.
            const std::string what = verb == "key"       ? ParseKey(words, command)
                                     : verb == "pointer" ? ParsePointer(words, command)
                                     : verb == "look"    ? ParseLook(words, command)
                                                         : ParseWorldCommand(words, command);
            if (!what.empty()) {
                fail(what);
                return result;
            }
        } else {
            fail(fmt::format("unknown command '{}'", verb));
            return result;
        }
        result.commands.push_back(command);
        if (end == text.size()) break;
    }
    return result;
}

ScenarioParseResult ReadScenarioFile(const std::filesystem::path& file, double dt) {
    ScenarioParseResult result;
    const std::string name = file.string();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // exists is also false when the status itself could not be read, for example below a folder
    // without search permission; the message then carries the system's reason.
    if (!std::filesystem::exists(status)) {
        result.error = fmt::format("{}:1: cannot open the scenario file: {}", name,
                                   status.type() == std::filesystem::file_type::not_found || !error
                                       ? std::string("there is no such file")
                                       : error.message());
        return result;
    }
    // A folder reads as nothing and a FIFO can block for ever: only a regular file is read.
    if (!std::filesystem::is_regular_file(status)) {
        result.error = fmt::format("{}:1: cannot open the scenario file: it is not a regular file", name);
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = fmt::format("{}:1: cannot open the scenario file: {}", name, std::strerror(errno));
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        result.error = fmt::format("{}:1: cannot open the scenario file: {}", name, std::strerror(errno));
        return result;
    }
    return ParseScenario(text.str(), name, dt);
}

std::string ScenarioInput::HeldError(const char* verb) const {
    return fmt::format("{}: pointer 0 is still held by line {} ({}); release it first", verb, _hold.line,
                       _hold.what);
}

// The result tells whether the kind belongs here, not whether it worked: a refused "pointer down"
// returns true and fills error, so a caller has to look at both. error may be null.
bool ScenarioInput::Apply(const ScenarioCommand& command, std::string* error) {
    using Kind = ScenarioCommand::Kind;
    switch (command.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::KeyTap:
            // A later down or up of the same key wins over a tap that has not been let go yet.
            std::erase(_tapped, command.key);
            if (command.kind == Kind::KeyUp) {
                _input.KeyUp(command.key);
            } else {
                _input.KeyDown(command.key);
                // The release waits for FrameRan, so the next frame runs with the key down.
                if (command.kind == Kind::KeyTap) _tapped.push_back(command.key);
            }
            return true;
        case Kind::PointerDown:
            if (_hold.line != 0) {
                if (error) *error = HeldError("pointer down");
                return true;
            }
            _input.PointerDown(PointerId, command.position);
            _hold = Hold{command.line, "pointer down", nullptr, command.position};
            return true;
        case Kind::PointerMove:
            _input.PointerMove(PointerId, command.position);
            // Follows the pointer, so that releasing the pressed node lifts it where it is now and
            // not where it went down.
            if (_hold.line != 0) _hold.screen = command.position;
            return true;
        case Kind::PointerUp:
            _input.PointerUp(PointerId, command.position);
            _hold = Hold{};
            return true;
        default:
            return false;
    }
}

void ScenarioInput::FrameRan() {
    for (eng::Key key : _tapped) _input.KeyUp(key);
    _tapped.clear();
    // Steps 0 to steps + 1 take one frame each, after which the drag is over. With steps = 2 that
    // is press, move to half, move to the end and release, four frames in all.
    if (_drag.active && ++_drag.step > _drag.steps + 1) _drag.active = false;
}

void ScenarioInput::BeforeFrame() {
    // Step 0 is the frame of the press itself, which ApplyUi or ApplyGrid has already sent.
    if (!_drag.active || _drag.step == 0) return;
    // The release takes a frame of its own, so a command after the drag starts a fresh press.
    if (_drag.step > _drag.steps) {
        _input.PointerUp(PointerId, _drag.start + _drag.offset);
        return;
    }
    // Worked out from the start each time instead of added up, so rounding does not gather; the
    // last move, at step == steps, has t = 1 and lands on start + offset.
    const float t = static_cast<float>(_drag.step) / static_cast<float>(_drag.steps);
    _input.PointerMove(PointerId, _drag.start + _drag.offset * t);
}

// Returns an empty string on success, else the first reason for refusal in this order: no such
// node, hidden, not interactable, not reachable. screen and scale count only on success.
std::string ScenarioInput::Target(const ScenarioCommand& command, bool forDrag, eng::Vector2& screen,
                                  float& scale) {
    const char* verb = VerbOf(command.kind);
    const eng::UiNodeLookup found = _ui.FindByPath(command.path);
    if (!found.node) return fmt::format("{}: {}", verb, found.error);
    eng::SceneObject& node = *found.node;
    if (!node.ActiveInHierarchy()) return fmt::format("{}: '{}' is hidden", verb, node.Path());
    eng::PointerHandler* handler =
        forDrag ? eng::UiTree::DragHandlerOf(node) : eng::UiTree::PressHandlerOf(node);
    // A node without a drag handler can still be dragged when it takes presses; FindPressPoint is
    // then asked for an ordinary press point.
    if (forDrag && !handler) handler = eng::UiTree::PressHandlerOf(node);
    if (!handler || !handler->IsInteractable())
        return fmt::format("{}: '{}' is not interactable", verb, node.Path());
    if (!_ui.FindPressPoint(node, screen, forDrag && eng::UiTree::DragHandlerOf(node))) {
        const auto* rect = node.GetComponent<eng::RectTransform>();
        const eng::Canvas* canvas = eng::RectTransform::RootCanvasOf(node);
        eng::SceneObject* cover =
            rect && canvas ? _ui.HitTest(canvas->CanvasToScreen(rect->CanvasRect().Center())) : nullptr;
        return cover ? fmt::format("{}: '{}' is covered by '{}'", verb, node.Path(), cover->Path())
                     : fmt::format("{}: '{}' has no area a pointer can reach", verb, node.Path());
    }
    const eng::Canvas* canvas = eng::RectTransform::RootCanvasOf(node);
    scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const eng::Vector2 at = canvas ? canvas->ScreenToCanvas(screen) : screen;
    eng::Log::Info(fmt::format("{}: {} at {:.0f}, {:.0f}", verb, node.Path(), at.x, at.y));
    return {};
}

// The grid counterpart of Target. The cell's centre is the one point tried, so a cell whose centre
// is covered is refused even if its edge is free.
std::string ScenarioInput::CellTarget(const char* verb, const std::string& path, int column, int row,
                                      eng::Vector2& screen) {
    const eng::UiNodeLookup found = _ui.FindByPath(path);
    if (!found.node) return fmt::format("{}: {}", verb, found.error);
    eng::SceneObject& node = *found.node;
    auto* grid = node.GetComponent<eng::ItemGridView>();
    if (!grid) return fmt::format("{}: '{}' is not an item grid", verb, node.Path());
    if (!node.ActiveInHierarchy() || !grid->IsActiveAndEnabled())
        return fmt::format("{}: '{}' is hidden", verb, node.Path());
    if (!grid->Grid() || !grid->Grid()->IsInside({column, row}))
        return fmt::format("{}: '{}' has no cell {} {}", verb, node.Path(), column, row);
    // Brings the rects up to date before the cell's centre is read and hit-tested.
    _ui.Layout();
    const eng::Canvas* canvas = eng::RectTransform::RootCanvasOf(node);
    const eng::Vector2 at = grid->CellCenter({column, row});
    screen = canvas ? canvas->CanvasToScreen(at) : at;
    // The press must reach the grid there, as a finger would.
    eng::SceneObject* hit = _ui.HitTest(screen);
    // Climbs from what was hit to the nearest grid at or above it, so an item drawn as a child of
    // this grid counts as the grid itself, while one in another grid lying in front does not.
    eng::SceneObject* owner = hit;
    while (owner && !owner->GetComponent<eng::ItemGridView>()) owner = owner->Parent();
    if (owner != &node)
        return fmt::format("{}: cell {} {} of '{}' is covered by '{}'", verb, column, row, node.Path(),
                           hit ? hit->Path() : std::string("nothing"));
    eng::Log::Info(fmt::format("{}: {} cell {} {} at {:.0f}, {:.0f}", verb, node.Path(), column, row, at.x, at.y));
    return {};
}

std::string ScenarioInput::ApplyGrid(const ScenarioCommand& command, double dt) {
    const char* verb = VerbOf(command.kind);
    if (_hold.line != 0) return HeldError(verb);
    eng::Vector2 from{0.0f};
    if (std::string error = CellTarget(verb, command.path, command.column, command.row, from); !error.empty())
        return error;
    if (command.kind == ScenarioCommand::Kind::SelectCell) {
        _input.PointerDown(PointerId, from);
        _input.PointerUp(PointerId, from);
        return {};
    }
    eng::Vector2 to{0.0f};
    // The target is resolved before the pointer goes down, so a bad target cell leaves no press or
    // drag behind.
    if (std::string error = CellTarget(verb, command.toPath, command.toColumn, command.toRow, to); !error.empty())
        return error;
    _input.PointerDown(PointerId, from);
    _drag.active = true;
    _drag.start = from;
    // Both ends are already screen points, so neither the canvas scale nor the y flip of "drag"
    // applies here.
    _drag.offset = to - from;
    // Half a second of frames, as a finger carries an item.
    _drag.steps = std::max(2LL, FramesForSeconds(0.5, dt));
    _drag.step = 0;
    return {};
}

// Resolves the command and sends it to the input, or returns why it was refused, in which case no
// input was sent. A click is over at once, a press lasts until a release, and a drag runs on
// through BeforeFrame and FrameRan.
std::string ScenarioInput::ApplyUi(const ScenarioCommand& command, double dt) {
    using Kind = ScenarioCommand::Kind;
    if (command.kind == Kind::DragItem || command.kind == Kind::SelectCell) return ApplyGrid(command, dt);
    const char* verb = VerbOf(command.kind);
    if (command.kind == Kind::Release) {
        if (_hold.line == 0) return fmt::format("release: pointer 0 is not held");
        // The press may have hidden its own node (a skip button): letting go still reaches it.
        const eng::UiNodeLookup found = _ui.FindByPath(command.path);
        // The held node is only compared by address; what is used afterwards is the node just
        // found. This path skips the tests in Target and lifts the pointer where it last was.
        if (found.node && found.node == _hold.node) {
            const eng::Canvas* canvas = eng::RectTransform::RootCanvasOf(*found.node);
            const eng::Vector2 at = canvas ? canvas->ScreenToCanvas(_hold.screen) : _hold.screen;
            eng::Log::Info(fmt::format("release: {} at {:.0f}, {:.0f}{}", found.node->Path(), at.x, at.y,
                                       found.node->ActiveInHierarchy() ? "" : " (hidden since the press)"));
            _input.PointerUp(PointerId, _hold.screen);
            _hold = Hold{};
            return {};
        }
    } else if (_hold.line != 0) {
        return HeldError(verb);
    }
    // A release also comes here when it names another node than the held one, or follows a
    // "pointer down"; it then has to reach its node like any press.
    eng::Vector2 screen{0.0f};
    float scale = 1.0f;
    if (std::string error = Target(command, command.kind == Kind::Drag, screen, scale); !error.empty())
        return error;
    switch (command.kind) {
        case Kind::Click:
            _input.PointerDown(PointerId, screen);
            _input.PointerUp(PointerId, screen);
            break;
        case Kind::Press: {
            _input.PointerDown(PointerId, screen);
            // Target gives back only a point, so the node is looked up again for a later release
            // to compare with. If the path leads to no node, the hold keeps the path as typed for
            // its message.
            eng::SceneObject* node = _ui.FindByPath(command.path).node;
            _hold =
                Hold{command.line, fmt::format("press {}", node ? node->Path() : command.path), node, screen};
            break;
        }
        case Kind::Release:
            _input.PointerUp(PointerId, screen);
            _hold = Hold{};
            break;
        case Kind::Drag:
            _input.PointerDown(PointerId, screen);
            _drag.active = true;
            _drag.start = screen;
            // Canvas units with y up; the screen's y runs down.
            _drag.offset = eng::Vector2(command.offset.x, -command.offset.y) * scale;
            // A drag of 0 seconds gives 0 frames; the minimum of 1 keeps one move to the end
            // before the release.
            _drag.steps = std::max(1LL, FramesForSeconds(command.amount, dt));
            _drag.step = 0;
            break;
        default:
            return fmt::format("line {}: not a UI command", command.line);
    }
    return {};
}

}  // namespace app
