/*
 * Runs an executable through RunProgram in a controlled environment, with its window on an X
 * server started for that run or on SDL's offscreen driver.
 */
#include "tests/app/desktop/ChildRun.h"

#include "tests/app/desktop/VirtualDisplay.h"

namespace testing_support {

ChildRun RunChild(const std::vector<std::string>& args, const std::vector<std::string>& variables,
                  const std::filesystem::path& outputFile, std::chrono::seconds timeout) {
    ProgramOptions options;
    options.variables = variables;
    // Concerns inherited values: RunInWindow passes its own SDL_VIDEODRIVER in `variables`, and
    // that one must reach the child.
    options.dropped = {"SDL_VIDEODRIVER", "ASAN_OPTIONS", "UNDERSEA_DESKTOP_*"};
    options.timeout = timeout;
    return RunProgram(args, outputFile, options);
}

ChildRun RunInWindow(const std::vector<std::string>& args, std::vector<std::string> variables,
                     const std::filesystem::path& outputFile, std::chrono::seconds timeout) {
    if (!VirtualDisplay::Installed()) {
        variables.push_back("SDL_VIDEODRIVER=offscreen");
        return RunChild(args, variables, outputFile, timeout);
    }
    std::filesystem::path log = outputFile;
    log += ".xvfb.txt";
    // Lives until this function returns, and RunChild waits for the child, so the server outlasts
    // the window on it.
    const VirtualDisplay display(log);
    if (!display.Ok()) {
        ChildRun failed;
        failed.out = display.Error();
        return failed;
    }
    variables.push_back("DISPLAY=" + display.Display());
    return RunChild(args, variables, outputFile, timeout);
}

}  // namespace testing_support
