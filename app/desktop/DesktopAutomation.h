#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// A picture to keep once a given frame has been drawn.
struct ShotAt {
    long long frame = 0;
    std::filesystem::path file;
    bool operator==(const ShotAt&) const = default;
};

// Switches that let a script or CI drive the window: stop after a number of frames, keep the last frame,
// play a scenario, keep pictures of chosen frames.
struct DesktopAutomation {
    // 0 runs until the window closes.
    long long frames = 0;
    // Empty keeps no picture.
    std::filesystem::path screenshot;
    // A scenario file to play, one frame at a time; empty plays none and the player drives.
    std::filesystem::path script;
    // In the order given; frames count from 1.
    std::vector<ShotAt> shots;
};

struct DesktopAutomationResult {
    DesktopAutomation automation;
    // Set when a variable does not read; the run should not start then.
    std::string error;
};

// The raw values of UNDERSEA_DESKTOP_FRAMES, _SCREENSHOT, _SCRIPT and _SHOT_AT; null or empty when unset.
struct DesktopAutomationVariables {
    const char* frames = nullptr;
    const char* screenshot = nullptr;
    const char* script = nullptr;
    // "N:FILE" entries separated by commas.
    const char* shotAt = nullptr;
};

DesktopAutomationResult ReadDesktopAutomation(const DesktopAutomationVariables& variables);
// The same, from the process environment.
DesktopAutomationResult ReadDesktopAutomationFromEnvironment();

}  // namespace app
