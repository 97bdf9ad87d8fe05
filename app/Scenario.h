#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {
class Input;
class UiTree;
}  // namespace eng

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
        Click,
        Press,
        Release,
        Drag,
    };
    Kind kind;
    double amount = 0.0;  // frames, seconds
    int line = 0;
    eng::Key key = eng::Key::A;
    eng::Vector2 position{0.0f};  // pointer, canvas pixels
    double pitch = 0.0;           // look, degrees
    double yaw = 0.0;
    std::string path;           // click, press, release, drag: the UI node
    eng::Vector2 offset{0.0f};  // drag, canvas units, y up
    eng::Vector3 point{0.0f};  // look-at, world units
};

struct ScenarioParseResult {
    std::vector<ScenarioCommand> commands;
    // "FILE:LINE: what is wrong" for the first malformed line; empty when the file reads.
    std::string error;
};

ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName);

// Feeds a scenario's key, pointer and UI commands to the engine's input. A tapped key is let go right after
// the next frame, so it is held for exactly one frame. The UI commands act with pointer PointerId at a point
// of the node that a press there reaches (its centre unless something covers that).
class ScenarioInput {
public:
    ScenarioInput(eng::Input& input, eng::UiTree& ui) : _input(input), _ui(ui) {}

    // False when the command is not an input or UI command.
    bool Apply(const ScenarioCommand& command);
    // The UI commands: an empty text when the command was fed, else what is wrong (the node cannot be
    // chosen: no match, several, hidden, not interactable, covered), naming the candidates. A drag feeds its
    // press now; its moves and release follow with the frames that DragFrames() asks for.
    std::string ApplyUi(const ScenarioCommand& command, double dt);
    // The frames the drag fed last still needs: one for the press, one per move, one for the release.
    long long DragFrames() const { return _drag.active ? _drag.steps + 2 - _drag.step : 0; }
    // Call before every frame that runs.
    void BeforeFrame();
    // Call after every frame that ran.
    void FrameRan();

    static constexpr int PointerId = 0;

private:
    struct Drag {
        bool active = false;
        eng::Vector2 start{0.0f};
        eng::Vector2 offset{0.0f};  // screen pixels
        long long steps = 0;
        long long step = 0;
    };
    // The node's press point in screen pixels, or the error.
    std::string Target(const ScenarioCommand& command, bool forDrag, eng::Vector2& screen, float& scale);

    eng::Input& _input;
    eng::UiTree& _ui;
    std::vector<eng::Key> _tapped;
    Drag _drag;
};

}  // namespace app
