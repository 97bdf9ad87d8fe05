#include "app/Scenario.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/input/Input.h"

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
        ScenarioCommand command{ScenarioCommand::Kind::Frames, 0.0, lineNumber};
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
}

}  // namespace app
