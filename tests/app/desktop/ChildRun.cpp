#include "tests/app/desktop/ChildRun.h"

namespace testing_support {

ChildRun RunChild(const std::vector<std::string>& args, const std::vector<std::string>& variables,
                  const std::filesystem::path& outputFile, std::chrono::seconds timeout) {
    ProgramOptions options;
    options.variables = variables;
    options.dropped = {"SDL_VIDEODRIVER", "ASAN_OPTIONS", "UNDERSEA_DESKTOP_*"};
    options.timeout = timeout;
    return RunProgram(args, outputFile, options);
}

}  // namespace testing_support
