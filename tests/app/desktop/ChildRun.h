#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ChildRun {
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Starts the executable with the variables given on top of this process's environment (minus the ones that
// would steer the window differently), and waits at most `timeout` for it; its output goes to `outputFile`.
ChildRun RunChild(const std::vector<std::string>& args, const std::vector<std::string>& variables,
                  const std::filesystem::path& outputFile, std::chrono::seconds timeout);

}  // namespace testing_support
