#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/runtime/FrameDriver.h"

namespace eng {
class Input;
class SceneObject;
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
        Read,
        Locate,
        Interact,
        Click,
        Press,
        Release,
        Drag,
        DragItem,
        SelectCell,
        Expect,
    };
    Kind kind;
    double amount = 0.0;  // frames, seconds
    int line = 0;
    eng::Key key = eng::Key::A;
    eng::Vector2 position{0.0f};  // pointer, canvas pixels
    double pitch = 0.0;           // look, degrees
    double yaw = 0.0;
    std::string path;           // click, press, release, drag, read: the UI node; expect: the text
    eng::Vector2 offset{0.0f};  // drag, canvas units, y up
    eng::Vector3 point{0.0f};   // look-at, world units
    // drag-item and select: the grid view's path in `path`, its cell; drag-item's target grid and cell.
    int column = 0;
    int row = 0;
    std::string toPath;
    int toColumn = 0;
    int toRow = 0;
};

struct ScenarioParseResult {
    std::vector<ScenarioCommand> commands;
    // "FILE:LINE: what is wrong" for the first malformed line; empty when the file reads.
    std::string error;
};

// The most frames one command may run (frames, seconds, drag): about two days at 60 frames a second.
inline constexpr long long MaxScenarioFrames = 10'000'000;
// The frame time a scenario plays with unless --dt says otherwise, and the range --dt accepts.
inline constexpr double DefaultScenarioDt = eng::ApplicationSettings::FixedFrameTime;
inline constexpr double MinScenarioDt = 1e-4;
inline constexpr double MaxScenarioDt = 1.0;

// The frames that `seconds` of game time take at `dt`: whole frames, rounded up.
long long FramesForSeconds(double seconds, double dt);

// `dt` is the frame time the scenario will play with, so that a `seconds` or `drag` line that would run
// more than MaxScenarioFrames frames is refused here.
ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName,
                                  double dt = DefaultScenarioDt);
// Reads and parses a scenario file; a file that cannot be read (missing, a folder, no permission) gives
// the error "FILE:1: ...".
ScenarioParseResult ReadScenarioFile(const std::filesystem::path& file, double dt = DefaultScenarioDt);

// Feeds a scenario's key, pointer and UI commands to the engine's input. A tapped key is let go right after
// the next frame, so it is held for exactly one frame. The UI commands act with pointer PointerId at a point
// of the node that a press there reaches (its centre unless something covers that).
class ScenarioInput {
public:
    ScenarioInput(eng::Input& input, eng::UiTree& ui) : _input(input), _ui(ui) {}

    // False when the command is not a key or pointer command. A `pointer down` while pointer 0 is still
    // held feeds nothing and sets `error` (naming the line that holds it).
    bool Apply(const ScenarioCommand& command, std::string* error = nullptr);
    // The UI commands: an empty text when the command was fed, else what is wrong (the node cannot be
    // chosen: no match, several, hidden, not interactable, covered), naming the candidates. A drag feeds its
    // press now; its moves and release follow with the frames that DragFrames() asks for. A click, press or
    // drag while pointer 0 is still held is refused, naming the line that holds it; a release of the node
    // that the held press went to reaches it even when it has hidden itself since.
    std::string ApplyUi(const ScenarioCommand& command, double dt);
    // The frames the drag fed last still needs: one for the press, one per move, one for the release.
    long long DragFrames() const { return _drag.active ? _drag.steps + 2 - _drag.step : 0; }
    // Call before every frame that runs.
    void BeforeFrame();
    // Call after every frame that ran.
    void FrameRan();

    static constexpr int PointerId = 0;

private:
    // A press of pointer 0 that has not been let go.
    struct Hold {
        int line = 0;
        std::string what;  // "press UI/Play", "pointer down"
        eng::SceneObject* node = nullptr;
        eng::Vector2 screen{0.0f};
    };
    std::string HeldError(const char* verb) const;
    struct Drag {
        bool active = false;
        eng::Vector2 start{0.0f};
        eng::Vector2 offset{0.0f};  // screen pixels
        long long steps = 0;
        long long step = 0;
    };
    // The node's press point in screen pixels, or the error.
    std::string Target(const ScenarioCommand& command, bool forDrag, eng::Vector2& screen, float& scale);
    // The screen point of a cell of the grid view at `path`, where a pointer reaches that grid.
    std::string CellTarget(const char* verb, const std::string& path, int column, int row, eng::Vector2& screen);
    std::string ApplyGrid(const ScenarioCommand& command, double dt);

    eng::Input& _input;
    eng::UiTree& _ui;
    std::vector<eng::Key> _tapped;
    Drag _drag;
    Hold _hold;
};

}  // namespace app
