#include "app/Scenario.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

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
        } else {
            fail(fmt::format("unknown command '{}'", verb));
            return result;
        }
        result.commands.push_back(command);
        if (end == text.size()) break;
    }
    return result;
}

}  // namespace app
