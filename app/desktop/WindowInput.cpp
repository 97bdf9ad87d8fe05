/*
 * Turns SDL events into calls on the engine's input, one event per call to Handle. Presses claim
 * something here, a bit in _heldButtons or a slot in _fingers, and later moves and releases are
 * forwarded as pointer calls only while that claim stands. A press that was refused therefore
 * stays silent until its release, and losing focus drops every claim at once.
 */
#include "app/desktop/WindowInput.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace app {

namespace {

// Buttons without a pointer, such as the side buttons, give -1, which Handle takes as an event to
// ignore.
int PointerOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return WindowInput::LeftPointer;
        case SDL_BUTTON_RIGHT:
            return WindowInput::RightPointer;
        case SDL_BUTTON_MIDDLE:
            return WindowInput::MiddlePointer;
        default:
            return -1;
    }
}

// SDL gives finger positions as fractions of the window, so 0.5 across an 800 wide window becomes
// 400. If the window can't be found, the size stays 0 and the position is the origin.
eng::Vector2 FingerPosition(const SDL_TouchFingerEvent& finger) {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID)) SDL_GetWindowSize(window, &width, &height);
    return {finger.x * static_cast<float>(width), finger.y * static_cast<float>(height)};
}

}  // namespace

// The search for a known finger comes first, so a finger that already has a slot does not take a
// second one. A new finger takes the lowest free slot: slot 2 is pointer 5, and the seven slots
// span pointers 3 to 9. With all of them taken, an eighth finger gets -1.
int WindowInput::PointerOfFinger(long long fingerId, bool claim) {
    for (int i = 0; i < kFingerSlots; ++i)
        if (_fingers[i] == fingerId) return FirstFingerPointer + i;
    if (!claim) return -1;
    for (int i = 0; i < kFingerSlots; ++i) {
        if (_fingers[i] != kNoFinger) continue;
        _fingers[i] = fingerId;
        return FirstFingerPointer + i;
    }
    return -1;
}

void WindowInput::Handle(const SDL_Event& event, bool pointerOverPanel) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The input ignores repeats itself; keys the game does not know are not its business.
            const std::optional<eng::Key> key = eng::KeyFromName(SDL_GetKeyName(event.key.keysym.sym));
            if (!key) return;
            if (event.type == SDL_KEYDOWN)
                _input.KeyDown(*key);
            else
                _input.KeyUp(*key);
            return;
        }
        case SDL_FINGERDOWN: {
            if (pointerOverPanel) return;
            const int pointer = PointerOfFinger(event.tfinger.fingerId, true);
            if (pointer >= 0) _input.PointerDown(pointer, FingerPosition(event.tfinger));
            return;
        }
        case SDL_FINGERMOTION: {
            const int pointer = PointerOfFinger(event.tfinger.fingerId, false);
            if (pointer >= 0) _input.PointerMove(pointer, FingerPosition(event.tfinger));
            return;
        }
        case SDL_FINGERUP: {
            const int pointer = PointerOfFinger(event.tfinger.fingerId, false);
            if (pointer < 0) return;
            _input.PointerUp(pointer, FingerPosition(event.tfinger));
            _fingers[pointer - FirstFingerPointer] = kNoFinger;
            return;
        }
        case SDL_MOUSEMOTION: {
            // A touch screen also sends mouse events for its first finger; the finger events carry the touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            _input.AddMouseDelta(
                eng::Vector2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
            const eng::Vector2 at(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // Bit n stands for pointer n: left and middle held make 0b101, so pointers 0 and 2
            // move. With no button held, only the delta above goes out.
            for (int pointer = 0; pointer < 3; ++pointer)
                if (_heldButtons & (1u << pointer)) _input.PointerMove(pointer, at);
            return;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            const int pointer = PointerOf(event.button.button);
            if (pointer < 0 || pointerOverPanel) return;
            _heldButtons |= 1u << pointer;
            _input.PointerDown(pointer, eng::Vector2(static_cast<float>(event.button.x),
                                                     static_cast<float>(event.button.y)));
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            const int pointer = PointerOf(event.button.button);
            if (pointer < 0 || !(_heldButtons & (1u << pointer))) return;
            _heldButtons &= ~(1u << pointer);
            _input.PointerUp(pointer, eng::Vector2(static_cast<float>(event.button.x),
                                                   static_cast<float>(event.button.y)));
            return;
        }
        case SDL_WINDOWEVENT:
            // Clearing the records along with the input keeps a release that arrives later from
            // reaching a pointer already let go, and frees the slots of fingers whose release
            // never comes.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _input.ReleaseAll();
                _heldButtons = 0;
                for (long long& finger : _fingers) finger = kNoFinger;
            }
            return;
        default:
            return;
    }
}

}  // namespace app
