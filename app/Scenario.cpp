#include "app/Scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace app {

namespace {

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

bool ParseNumber(std::string_view word, double& value) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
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
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!ParseNumber(words[2], x) || !ParseNumber(words[3], y) || std::abs(x) > kLargest ||
        std::abs(y) > kLargest)
        return kPointerUsage;
    command.position = eng::Vector2(static_cast<float>(x), static_cast<float>(y));
    return {};
}

std::string ParseLook(const std::vector<std::string_view>& words, ScenarioCommand& command) {
    constexpr const char* kUsage = "'look' takes two numbers PITCH YAW";
    if (words.size() != 3 || !ParseNumber(words[1], command.pitch) || !ParseNumber(words[2], command.yaw))
        return kUsage;
    command.kind = ScenarioCommand::Kind::Look;
    return {};
}

// "click PATH", "press PATH", "release PATH": the path is the rest of the line (names may hold spaces).
// "drag PATH DX DY SECONDS": the last three words are the numbers.
std::string ParseUi(const std::vector<std::string_view>& words, ScenarioCommand& command) {
    const std::string_view verb = words[0];
    const bool drag = verb == "drag";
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
    command.offset = eng::Vector2(static_cast<float>(dx), static_cast<float>(dy));
    command.amount = seconds;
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

ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName) {
    ScenarioParseResult result;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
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
        } else if (verb == "click" || verb == "press" || verb == "release" || verb == "drag") {
            if (const std::string what = ParseUi(words, command); !what.empty()) {
                fail(what);
                return result;
            }
        } else if (verb == "key" || verb == "pointer" || verb == "look" || verb == "look-at" ||
                   verb == "where" || verb == "interact") {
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

bool ScenarioInput::Apply(const ScenarioCommand& command) {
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
                if (command.kind == Kind::KeyTap) _tapped.push_back(command.key);
            }
            return true;
        case Kind::PointerDown:
            _input.PointerDown(PointerId, command.position);
            return true;
        case Kind::PointerMove:
            _input.PointerMove(PointerId, command.position);
            return true;
        case Kind::PointerUp:
            _input.PointerUp(PointerId, command.position);
            return true;
        default:
            return false;
    }
}

void ScenarioInput::FrameRan() {
    for (eng::Key key : _tapped) _input.KeyUp(key);
    _tapped.clear();
    if (_drag.active && ++_drag.step > _drag.steps + 1) _drag.active = false;
}

void ScenarioInput::BeforeFrame() {
    if (!_drag.active || _drag.step == 0) return;
    // The release takes a frame of its own, so a command after the drag starts a fresh press.
    if (_drag.step > _drag.steps) {
        _input.PointerUp(PointerId, _drag.start + _drag.offset);
        return;
    }
    const float t = static_cast<float>(_drag.step) / static_cast<float>(_drag.steps);
    _input.PointerMove(PointerId, _drag.start + _drag.offset * t);
}

std::string ScenarioInput::Target(const ScenarioCommand& command, bool forDrag, eng::Vector2& screen,
                                  float& scale) {
    const char* verb = VerbOf(command.kind);
    const eng::UiNodeLookup found = _ui.FindByPath(command.path);
    if (!found.node) return fmt::format("{}: {}", verb, found.error);
    eng::SceneObject& node = *found.node;
    if (!node.ActiveInHierarchy()) return fmt::format("{}: '{}' is hidden", verb, node.Path());
    eng::PointerHandler* handler =
        forDrag ? eng::UiTree::DragHandlerOf(node) : eng::UiTree::PressHandlerOf(node);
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

std::string ScenarioInput::ApplyUi(const ScenarioCommand& command, double dt) {
    using Kind = ScenarioCommand::Kind;
    eng::Vector2 screen{0.0f};
    float scale = 1.0f;
    if (std::string error = Target(command, command.kind == Kind::Drag, screen, scale); !error.empty())
        return error;
    switch (command.kind) {
        case Kind::Click:
            _input.PointerDown(PointerId, screen);
            _input.PointerUp(PointerId, screen);
            break;
        case Kind::Press:
            _input.PointerDown(PointerId, screen);
            break;
        case Kind::Release:
            _input.PointerUp(PointerId, screen);
            break;
        case Kind::Drag:
            _input.PointerDown(PointerId, screen);
            _drag.active = true;
            _drag.start = screen;
            // Canvas units with y up; the screen's y runs down.
            _drag.offset = eng::Vector2(command.offset.x, -command.offset.y) * scale;
            _drag.steps = std::max(1LL, static_cast<long long>(std::ceil(command.amount / dt - 1e-9)));
            _drag.step = 0;
            break;
        default:
            return fmt::format("line {}: not a UI command", command.line);
    }
    return {};
}

}  // namespace app
