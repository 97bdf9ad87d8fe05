#pragma once

union SDL_Event;

namespace eng {
class Input;
}

namespace app {

// Hands the window's keyboard, mouse and touches to the engine's input: keys by their SDL names, relative
// mouse movement, buttons as pointers (left 0, right 1, middle 2) and fingers as pointers 3 and up, in window
// pixels. Losing focus lets go of everything, so no key stays held while the player is elsewhere.
class WindowInput {
public:
    explicit WindowInput(eng::Input& input) : _input(input) {}

    // `pointerOverPanel`: the press lands on a debug panel, which keeps it. Releases always pass, so a
    // press that started on the game ends there too.
    void Handle(const SDL_Event& event, bool pointerOverPanel);

    static constexpr int LeftPointer = 0;
    static constexpr int RightPointer = 1;
    static constexpr int MiddlePointer = 2;
    // Touches take the pointer ids from here on, one per finger on the screen.
    static constexpr int FirstFingerPointer = 3;

private:
    static constexpr int kFingerSlots = 7;
    static constexpr long long kNoFinger = -1;
    int PointerOfFinger(long long fingerId, bool claim);

    eng::Input& _input;
    unsigned _heldButtons = 0;
    long long _fingers[kFingerSlots] = {kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger};
};

}  // namespace app
