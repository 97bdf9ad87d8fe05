/*
 * Turns left-button mouse drags into look-pad input. Handle follows the event stream, starting and
 * ending the drag and adding up its scaled motion; BeforeFrame sends the sum as one event and
 * clears it. IsLookArea and TakesPress touch no drag state: they only answer whether a press
 * belongs to the mouse look.
 */
#include "app/desktop/DesktopLookPad.h"

#include <SDL.h>

#include <algorithm>

#include "Scripts/Game/Input/PreDefineEvents.h"
#include "Scripts/Game/UI/Controls/Lookpad.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTree.h"

namespace app {

float DesktopLookPad::UnitsPerPixel(float windowHeight) {
    const float third = std::max(windowHeight, 1.0f) / 3.0f;
    return DegreesPerThirdOfWindow / DegreesPerUnit / third;
}

// A press handler other than the pad, such as a button lying on it, keeps the press for itself.
bool DesktopLookPad::IsLookArea(eng::UiTree& ui, eng::Vector2 windowPixels) {
    eng::SceneObject* hit = ui.HitTest(windowPixels);
    if (!hit) return false;
    eng::PointerHandler* drag = eng::UiTree::DragHandlerOf(*hit);
    eng::PointerHandler* press = eng::UiTree::PressHandlerOf(*hit);
    return drag && dynamic_cast<game::Lookpad*>(drag) && (!press || press == drag);
}

bool DesktopLookPad::TakesPress(const SDL_Event& event, eng::UiTree& ui) {
    if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT ||
        event.button.which == SDL_TOUCH_MOUSEID)
        return false;
    return IsLookArea(ui,
                      eng::Vector2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
}

void DesktopLookPad::Handle(const SDL_Event& event, bool pointerOverPanel, float windowHeight) {
    // A finger's copy as a mouse is the look pad's own.
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
        event.button.which == SDL_TOUCH_MOUSEID)
        return;
    if (event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !pointerOverPanel) _dragging = true;
            break;
        case SDL_MOUSEBUTTONUP:
            // The release counts over a panel too, or a drag that ends there would go on turning
            // the view.
            if (event.button.button == SDL_BUTTON_LEFT) _dragging = false;
            break;
        case SDL_MOUSEMOTION:
            // The pad's y is up; the screen's is down.
            if (_dragging)
                _delta += eng::Vector2(static_cast<float>(event.motion.xrel),
                                       -static_cast<float>(event.motion.yrel)) *
                          UnitsPerPixel(windowHeight);
            break;
        case SDL_WINDOWEVENT:
            // The release may go to another window once the focus is gone, so the drag ends here.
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
