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

}  // namespace testing_support
