#pragma once

#include "engine/core/Math.h"

union SDL_Event;

namespace eng {
class UiTree;
}

namespace app {

// The mouse look of the desktop: a drag with the left mouse button on the look area of the heads-up display
// (or where no widget takes the press) turns the view, at a scale made for a mouse rather than a finger. The
// drag of each frame goes to the control-event hub as the look pad sends it, so the stored sensitivity
// applies on top, as it does to the look pad.
class DesktopLookPad {
public:
    // Degrees of view per look-pad unit at the view rotator's default sensitivity (100 times its per-frame
    // factor 0.0166) and the stored sensitivity's default of 1.
    static constexpr float DegreesPerUnit = 100.0f * 0.0166f;
    // A drag of a third of the window's height turns the view this far.
    static constexpr float DegreesPerThirdOfWindow = 90.0f;
    // Look-pad units per pixel dragged in a window of the given height.
    static float UnitsPerPixel(float windowHeight);

    // True when a press at the point (window pixels) reaches the look area and nothing above it: the
    // desktop's mouse look takes it instead of the touch look pad.
    static bool IsLookArea(eng::UiTree& ui, eng::Vector2 windowPixels);
    // True for a left-button mouse press (not a finger's copy) on the look area.
    static bool TakesPress(const SDL_Event& event, eng::UiTree& ui);

    // `pointerOverPanel`: the press lands on a debug panel or a widget, which keeps it.
    void Handle(const SDL_Event& event, bool pointerOverPanel, float windowHeight);
    // Sends what was dragged since the last frame, if anything.
    void BeforeFrame();

private:
    bool _dragging = false;
    eng::Vector2 _delta{0.0f};
};

}  // namespace app
