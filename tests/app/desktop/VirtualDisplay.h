#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// An X server of the test's own, started with -displayfd: the server picks a free display number itself and
// writes it once it takes connections, so parallel tests never race for a number or wait on lock files. It
// dies with the test process, and is stopped when this ends.
class VirtualDisplay {
public:
    struct Options {
        // The server and its arguments; "-displayfd N" follows them.
        std::vector<std::string> command = {"/usr/bin/Xvfb", "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                                            "-noreset"};
        // How long one start may take before it counts as failed, and how many starts are tried.
        std::chrono::milliseconds wait{20000};
        int attempts = 3;
    };

    // Whether this machine has the X server to start.
    static bool Installed();

    // Starts the server; its output goes to `logFile`. Ok() false with the reason in Error() when no start
    // reported a display in time.
    VirtualDisplay(const std::filesystem::path& logFile, Options options);
    explicit VirtualDisplay(const std::filesystem::path& logFile) : VirtualDisplay(logFile, Options{}) {}
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ok() const { return !_display.empty(); }
    // ":N", for DISPLAY.
    const std::string& Display() const { return _display; }
    const std::string& Error() const { return _error; }
    pid_t Pid() const { return _pid; }

private:
    // One start; false with the reason in `why`.
    bool Start(const std::filesystem::path& logFile, std::string& why);
    void Stop();

    Options _options;
    pid_t _pid = -1;
    std::string _display;
    std::string _error;
};

}  // namespace testing_support
