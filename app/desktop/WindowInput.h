#pragma once

union SDL_Event;

namespace eng {
class Input;
}

namespace app {

// Hands the window's keyboard and mouse to the engine's input: keys by their SDL names, relative mouse
// movement, buttons as pointers (left 0, right 1, middle 2) in window pixels. Losing focus lets go of
// everything, so no key stays held while the player is elsewhere.
class WindowInput {
public:
    explicit WindowInput(eng::Input& input) : _input(input) {}

    // `pointerOverPanel`: the press lands on a debug panel, which keeps it. Releases always pass, so a
    // press that started on the game ends there too.
    void Handle(const SDL_Event& event, bool pointerOverPanel);

    static constexpr int LeftPointer = 0;
    static constexpr int RightPointer = 1;
    static constexpr int MiddlePointer = 2;

private:
    eng::Input& _input;
    unsigned _heldButtons = 0;
};

}  // namespace app
