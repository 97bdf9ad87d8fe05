#pragma once

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"

namespace eng {

// A rectangle on a canvas: canvas units, x to the right, y upwards, origin at the canvas's bottom-left.
// The backends get screen rectangles in pixels instead (x to the right, y downwards, origin top-left).
struct UiRect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    UiRect Intersect(const UiRect& other) const {
        UiRect result{glm::max(min, other.min), glm::min(max, other.max)};
        result.max = glm::max(result.max, result.min);
        return result;
    }
};

// The screen the UI is authored for, in pixels: a canvas scales against it, and a headless run lays out on
// it.
inline constexpr Vector2 DefaultReferenceResolution{1920.0f, 1080.0f};

// Draw layers: every node of a higher layer draws above (and takes pointers before) every node of a lower
// one, whatever the tree order; within a layer the tree order holds (later siblings on top).
namespace UiLayer {
inline constexpr int Inherit = 0;
inline constexpr int Windows = 100;
// Open dropdown lists, above every window.
inline constexpr int Popup = 1000;
}  // namespace UiLayer

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace eng

ENG_ENUM_RANGE(eng::TextAlignment, UpperLeft, LowerRight);
