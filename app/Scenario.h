#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One line of a scenario file.
struct ScenarioCommand {
    enum class Kind { Frames, Seconds, AppPause, AppResume, AppQuit, PrintSave };
    Kind kind;
    double amount = 0.0;
    int line = 0;
};

struct ScenarioParseResult {
    std::vector<ScenarioCommand> commands;
    // "FILE:LINE: what is wrong" for the first malformed line; empty when the file reads.
    std::string error;
};

ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName);

}  // namespace app
