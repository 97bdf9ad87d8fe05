#pragma once

#include "engine/core/Math.h"

union SDL_Event;

namespace app {

// Until the heads-up display draws its look pad, a drag with the left mouse button stands in for it: the
// drag of each frame goes to the control-event hub as the look pad would send it.
class DesktopLookPad {
public:
    // Look-pad units per pixel dragged: about a sixth of a degree of view per pixel.
    static constexpr float UnitsPerPixel = 0.1f;

    void Handle(const SDL_Event& event, bool pointerOverPanel);
    // Sends what was dragged since the last frame, if anything.
    void BeforeFrame();

private:
    bool _dragging = false;
    eng::Vector2 _delta{0.0f};
};

}  // namespace app
