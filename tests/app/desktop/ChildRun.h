#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace testing_support {

using ChildRun = ProgramRun;

// Starts the executable with the variables given on top of this process's environment (minus the ones that
// would steer the window differently), and waits at most `timeout` for it; its output goes to `outputFile`.
ChildRun RunChild(const std::vector<std::string>& args, const std::vector<std::string>& variables,
                  const std::filesystem::path& outputFile, std::chrono::seconds timeout);

// The same in a real window: on an X server of its own when the machine has one, on SDL's offscreen driver
// otherwise. When the X server does not start, `finished` is false and `out` says why.
ChildRun RunInWindow(const std::vector<std::string>& args, std::vector<std::string> variables,
                     const std::filesystem::path& outputFile, std::chrono::seconds timeout);

}  // namespace testing_support
