#pragma once

#include <filesystem>
#include <string>

namespace app {

// Switches that let a script or CI drive the window: stop after a number of frames, keep the last frame.
struct DesktopAutomation {
    // 0 runs until the window closes.
    long long frames = 0;
    // Empty keeps no picture.
    std::filesystem::path screenshot;
};

struct DesktopAutomationResult {
    DesktopAutomation automation;
    // Set when a variable does not read; the run should not start then.
    std::string error;
};

// Reads the values of UNDERSEA_DESKTOP_FRAMES and UNDERSEA_DESKTOP_SCREENSHOT (null or empty when unset).
DesktopAutomationResult ReadDesktopAutomation(const char* framesText, const char* screenshotText);
// The same, from the process environment.
DesktopAutomationResult ReadDesktopAutomationFromEnvironment();

}  // namespace app
