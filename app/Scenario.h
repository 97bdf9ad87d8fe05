#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {
class Input;
}

namespace app {

// One line of a scenario file.
struct ScenarioCommand {
    enum class Kind {
        Frames,
        Seconds,
        AppPause,
        AppResume,
        AppQuit,
        PrintSave,
        KeyDown,
        KeyUp,
        KeyTap,
        PointerDown,
        PointerMove,
        PointerUp,
        Look,
        LookAt,
        Where,
        Interact,
    };
    Kind kind;
    double amount = 0.0;  // frames, seconds
    int line = 0;
    eng::Key key = eng::Key::A;
    eng::Vector2 position{0.0f};  // pointer, canvas pixels
    double pitch = 0.0;           // look, degrees
    double yaw = 0.0;
    eng::Vector3 point{0.0f};  // look-at, world units
};

struct ScenarioParseResult {
    std::vector<ScenarioCommand> commands;
    // "FILE:LINE: what is wrong" for the first malformed line; empty when the file reads.
    std::string error;
};

ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName);

// Feeds a scenario's key and pointer commands to the engine's input. A tapped key is let go right after
// the next frame, so it is held for exactly one frame.
class ScenarioInput {
public:
    explicit ScenarioInput(eng::Input& input) : _input(input) {}

    // False when the command is not an input command.
    bool Apply(const ScenarioCommand& command);
    // Call after every frame that ran.
    void FrameRan();

    static constexpr int PointerId = 0;

private:
    eng::Input& _input;
    std::vector<eng::Key> _tapped;
};

}  // namespace app
