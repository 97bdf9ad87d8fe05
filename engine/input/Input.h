#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {

class World;

// One touch or pressed mouse button as it stands in this frame.
struct PointerState {
    int id = 0;
    Vector2 position{0.0f};  // canvas pixels, the last position fed
    bool down = false;       // went down this frame
    bool held = false;       // down at the end of the feed, or went down this frame
    bool up = false;         // went up this frame
};

// The input of one frame, as the game reads it: keys, named axes and buttons, pointers, the cursor lock.
// A front end feeds it while it polls its events; at the start of each frame everything fed since the last
// one becomes this frame's state, so a press shorter than a frame still counts once.
// The world service: world.Service<eng::Input>().
class Input {
public:
    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Axis units per pixel of mouse movement.
    static constexpr float MouseAxisPerPixel = 0.1f;
    static constexpr int MaxPointers = 10;

    // Feeding, by the front ends. Repeated downs of a held key and ups of a free key are ignored.
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Lets go of every key and pointer, as when the window loses focus.
    void ReleaseAll();
    // Screen pixels: x to the right, y downwards.
    void AddMouseDelta(Vector2 pixels);
    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);
    // A device without a keyboard (a phone) reads every key, axis and button as free.
    void SetHasKeyboard(bool hasKeyboard) { _hasKeyboard = hasKeyboard; }
    bool HasKeyboard() const { return _hasKeyboard; }

    // Reading, by the game.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // "Horizontal", "Vertical": -1, 0 or 1 from their key pairs; "Mouse X", "Mouse Y": this frame's mouse
    // movement times MouseAxisPerPixel, y upwards. An unknown name reads 0 (logged once).
    float GetAxis(std::string_view name) const;
    // "Jump" (Space), "Run" (Left Shift). An unknown name reads false (logged once).
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // This frame's pointers: the held ones and those that went up this frame, in the order they went down.
    int PointerCount() const { return _pointerCount; }
    // A free pointer with id -1 for an index outside 0..PointerCount()-1.
    const PointerState& Pointer(int index) const;
    const PointerState* FindPointer(int id) const;
    // This frame's mouse movement in screen pixels.
    Vector2 MouseDelta() const { return _mouseDelta; }

    // The game asks for a locked, hidden cursor; the desktop front end grabs the mouse while it is set.
    bool IsCursorLocked() const { return _cursorLocked; }
    void SetCursorLocked(bool locked) { _cursorLocked = locked; }

    // More bindings: a key pair joins the axis, a key joins the button (either key holds it).
    void AddKeyAxis(std::string name, Key negative, Key positive);
    void AddButton(std::string name, Key key);

private:
    enum class AxisSource { Keys, MouseX, MouseY };
    struct KeyPair {
        Key negative;
        Key positive;
    };
    struct Axis {
        std::string name;
        AxisSource source = AxisSource::Keys;
        std::vector<KeyPair> pairs;
    };
    // What the feed did since the last frame, and where it ended.
    struct Feed {
        bool isDown = false;
        bool pressed = false;
        bool released = false;
    };
    struct FrameState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Button {
        std::string name;
        std::vector<Key> keys;
        Feed feed;
        FrameState frame;
    };
    struct PointerFeed {
        bool used = false;
        bool isDown = false;
        bool pressed = false;
        bool released = false;
        int id = 0;
        Vector2 position{0.0f};
    };

    void BeginFrame();
    const FrameState* Frame(Key key) const;
    const Axis* FindAxis(std::string_view name) const;
    const Button* FindButton(std::string_view name) const;
    void ReportUnknown(std::string_view kind, std::string_view name) const;
    PointerFeed* FindFeed(int id);
    bool IsFedDown(const Button& button) const;
    void UpdateButtons(Key key);

    World& _world;
    EventHandle _frameBegan = 0;
    std::array<Feed, KeyCount> _keyFeed{};
    std::array<FrameState, KeyCount> _keyFrame{};
    Vector2 _mouseDeltaFeed{0.0f};
    Vector2 _mouseDelta{0.0f};
    std::array<PointerFeed, MaxPointers> _pointerFeed{};
    std::array<PointerState, MaxPointers> _pointers{};
    int _pointerCount = 0;
    std::vector<Axis> _axes;
    std::vector<Button> _buttons;
    // Unknown axis and button names already logged, as (kind, name).
    mutable std::vector<std::pair<std::string_view, std::string>> _reported;
    bool _hasKeyboard = true;
    bool _cursorLocked = false;
    bool _pointerOverflowReported = false;
};

}  // namespace eng
