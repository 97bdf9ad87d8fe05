#include "app/desktop/DesktopLookPad.h"

#include <SDL.h>

#include "Scripts/Game/Input/PreDefineEvents.h"

namespace app {

void DesktopLookPad::Handle(const SDL_Event& event, bool pointerOverPanel) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !pointerOverPanel) _dragging = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) _dragging = false;
            break;
        case SDL_MOUSEMOTION:
            // The pad's y is up; the screen's is down.
            if (_dragging) _delta += eng::Vector2(event.motion.xrel, -event.motion.yrel) * UnitsPerPixel;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _dragging = false;
            break;
        default:
            break;
    }
}

void DesktopLookPad::BeforeFrame() {
    if (_delta == eng::Vector2(0.0f)) return;
    game::PreDefineEvents::FireLookPadValueChangeEvent(_delta);
    _delta = eng::Vector2(0.0f);
}

}  // namespace app
