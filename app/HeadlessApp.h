#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/GameSession.h"

namespace app {

struct HeadlessOptions {
    SessionOptions session;
    int frames = 300;
    double dt = 1.0 / 60.0;
    std::optional<std::filesystem::path> script;
};

// Runs the game with a fixed dt and no wall clock, printing every log line as "[frame] LEVEL text".
// Returns the process exit code.
int RunHeadless(const HeadlessOptions& options);

// Prints the save document kept in the store as JSON; 0 when it was printed, 1 when there is none or it
// does not read.
int PrintSave(eng::KeyValueStore& store);

}  // namespace app
