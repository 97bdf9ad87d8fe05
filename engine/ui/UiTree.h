#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Canvas;
class Component;
class Dropdown;
class Graphic;
class Image;
class TextLabel;
class LegacyAnimation;
class PointerHandler;
class RectTransform;
class SceneObject;
class TextField;
struct TextLayout;
class World;

// One thing to draw, in draw order (later items over earlier ones), in screen pixels (x right, y down).
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const SceneObject* node = nullptr;
    UiRect rect;
    // Draw only inside this rectangle (RectMask ancestors; else the screen).
    UiRect clip;
    Vector4 color{1.0f};
    // Image: its sprite name, and the fill of a filled image (fillAmount 1 and FillMethod::Horizontal for
    // a plain one).
    const std::string* sprite = nullptr;
    bool filled = false;
    int fillMethod = 0;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    // Degrees counter-clockwise (as seen, y up) that a simple image turns about its rectangle's centre: the z
    // rotations of its object and its ancestors on the canvas. Layout and pointers do not turn.
    float rotation = 0.0f;
    // A sliced sprite keeps its border; preserveAspect keeps the sprite's shape inside the rectangle.
    bool sliced = false;
    bool preserveAspect = false;
    // Pixels per canvas unit: a sliced sprite's border, in sprite pixels, is that many canvas units.
    float unitScale = 1.0f;
    // Text: its UTF-8 text, the font size in pixels (after best fit) and its alignment in the rectangle; the
    // lines as the label laid them out (widths in the label's units: times lineScale for pixels).
    const std::string* text = nullptr;
    float fontSize = 0.0f;
    const TextLayout* layout = nullptr;
    float lineScale = 1.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

// The answer of a search by path.
struct UiNodeLookup {
    SceneObject* node = nullptr;
    // The matching nodes' full paths (several matches), or nodes with the path's last name (none).
    std::vector<std::string> candidates;
    // Empty when exactly one node matched.
    std::string error;
};

// The retained UI: every active root canvas with its node tree. It owns the UI's behaviour and runs headless:
// a UI tick of its own at the start of every frame (right after the input takes the frame's edges, before
// any component or game loop, so it runs while the gameplay is paused and during start-up) lays the canvases
// out, delivers the pointers to the widgets, steps the legacy animations and the tweens with the frame's dt,
// and notes Escape. The world service: world.Service<eng::UiTree>().
class UiTree {
public:
    explicit UiTree(World& world);
    ~UiTree();
    UiTree(const UiTree&) = delete;
    UiTree& operator=(const UiTree&) = delete;

    // The screen the canvases scale to, in pixels; a headless run keeps the default.
    static constexpr Vector2 DefaultScreenSize = DefaultReferenceResolution;
    Vector2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vector2 pixels);
    // The smallest screen the UI is laid out for, in pixels: the desktop window does not shrink below it, so
    // that the smallest text stays legible.
    static constexpr Vector2 MinimumScreenSize{1024.0f, 576.0f};
    // The smallest text size, in pixels, that reads on the smallest screen.
    static constexpr float SmallestLegiblePixels = 9.0f;
    // Pointer movement, in screen pixels, before a press becomes a drag.
    static constexpr float DragThresholdPixels = 10.0f;

    // The UI tick; the world's frame start calls it. Public for tests that step the UI alone.
    void Tick(float deltaTime);
    // Lays every active canvas out when anything it depends on changed since the last pass (the tick and the
    // draw list do it themselves).
    void Layout();
    // How many passes actually laid the tree out: a steady frame adds none.
    std::uint64_t LayoutPasses() const { return _layoutPasses; }

    // The draw list of the tree as it stands: laid out now, in draw order.
    const std::vector<UiDrawItem>& BuildDrawList();

    // The top-most raycast target at a screen point (pixels, y down), or null.
    SceneObject* HitTest(Vector2 screenPixels);
    // The handler a press at the point would reach, or null.
    PointerHandler* PressTargetAt(Vector2 screenPixels);
    // True when a press at the point would reach a widget that takes it and is interactable: a front end's
    // own pointer use (the desktop's mouse look) yields to the UI there.
    bool IsInteractiveAt(Vector2 screenPixels);
    // The handler that pointer `id` pressed and still holds, or null.
    PointerHandler* CapturedBy(int pointerId) const;
    bool IsPointerCaptured(int pointerId) const { return CapturedBy(pointerId) != nullptr; }

    // Finds the one UI node (an object of a canvas's tree or with a RectTransform, shown or not) whose path
    // from its scene's root
    // ends with `path`, on whole names: "Settings/Close" matches "Game/UI/Settings/Close", not
    // "Game/UI/OldSettings/Close".
    UiNodeLookup FindByPath(std::string_view path) const;
    // The handler on the node or its nearest ancestor that takes presses (drags), or null; only active and
    // enabled components count.
    static PointerHandler* PressHandlerOf(SceneObject& node);
    static PointerHandler* DragHandlerOf(SceneObject& node);
    // A screen point (pixels, y down) inside the shown node where a press (a drag) reaches the node's
    // handler: its centre unless that is covered, else the covered point nearest to it; false when other
    // nodes cover all of it or it is not shown.
    bool FindPressPoint(SceneObject& node, Vector2& screenPixels, bool forDrag = false);

    // Escape went down in this frame and no widget took it (an open dropdown list or a focused text field
    // takes it). The game decides what it closes.
    bool EscapePressed() const { return _escapePressed; }
    // Raised in the UI tick when Escape went down and no widget took it.
    Event<> EscapeEvent;

    // Typed text for the focused text field (the desktop's text input), used in the next tick.
    void AddTextInput(std::string_view utf8);
    // Mouse wheel lines at a screen point, used in the next tick.
    void AddScroll(Vector2 screenPixels, Vector2 lines);
    TextField* FocusedTextField() const { return _focused; }
    void Focus(TextField* field);
    // The one open dropdown list; opening another closes it.
    Dropdown* OpenDropdown() const { return _openDropdown; }
    void SetOpenDropdown(Dropdown* dropdown);

    Tweens& GetTweens() { return _tweens; }

    // Bookkeeping of the UI components.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    void AddAnimation(LegacyAnimation& animation);
    void RemoveAnimation(LegacyAnimation& animation);
    // Forgets a UI component that goes away: its captures, focus and tweens.
    void Forget(const void* thing);
    void Watch(RectTransform& rect) { rect._tree = this; }
    void Watch(Graphic& graphic);
    std::int64_t NextSiblingKey() { return ++_lastSiblingKey; }
    std::int64_t PreviousSiblingKey() { return --_firstSiblingKey; }

private:
    struct Capture {
        PointerHandler* press = nullptr;
        PointerHandler* drag = nullptr;
        Component* pressComponent = nullptr;
        Component* dragComponent = nullptr;
        Canvas* canvas = nullptr;
        int id = 0;
        bool active = false;
        bool seen = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 pressScreen{0.0f};
        Vector2 lastScreen{0.0f};
    };
    struct DrawNode {
        SceneObject* object = nullptr;
        Canvas* canvas = nullptr;
        UiRect rect;  // canvas units
        UiRect clip;  // canvas units
        Vector2 scale{1.0f};
        // The sorting order it draws at: its root canvas's, or a nested canvas's that overrides it.
        int order = 0;
        int canvasIndex = 0;
        int layer = 0;
        std::int64_t sequence = 0;
    };
    struct DrawSource {
        std::size_t node;
        Graphic* graphic;
        Image* image;
        TextLabel* label;
    };
    struct ChildEntry {
        SceneObject* object;
        std::int64_t key;
        int index;
    };

    void OnFrameBegan();
    void FillChildren(SceneObject& object, std::size_t depth);
    void LayoutNode(SceneObject& object, const UiSpace& parentSpace, const UiRect& clip, int layer, int order,
                    int canvasIndex, Canvas& canvas, std::size_t depth);
    Capture* CaptureFor(int pointerId, bool claim);
    void PointerDown(Capture& capture, const PointerState& pointer);
    void PointerMove(Capture& capture, Vector2 screen);
    void PointerUp(Capture& capture, Vector2 screen);
    PointerEvent MakeEvent(const Capture& capture, Vector2 screen, Vector2 previousScreen) const;
    const DrawNode* HitNode(Vector2 screenPixels) const;
    void ProcessKeys();
    void ProcessScroll();

    World& _world;
    Input& _input;
    EventHandle _frameBegan = 0;
    Vector2 _screenSize = DefaultScreenSize;
    std::vector<Canvas*> _canvases;
    std::vector<LegacyAnimation*> _animations;
    std::vector<DrawNode> _nodes;
    std::vector<std::vector<ChildEntry>> _childScratch;
    std::vector<UiDrawItem> _drawList;
    std::vector<DrawSource> _drawSources;
    // The hierarchy's version the nodes (and the draw sources) were laid out at.
    std::uint64_t _layoutVersion = 0;
    std::uint64_t _drawSourcesVersion = 0;
    std::uint64_t _layoutPasses = 0;
    std::array<Capture, Input::MaxPointers> _captures{};
    std::int64_t _sequence = 0;
    std::int64_t _lastSiblingKey = 0;
    std::int64_t _firstSiblingKey = 0;
    Tweens _tweens{*this};
    TextField* _focused = nullptr;
    Dropdown* _openDropdown = nullptr;
    std::string _textInput;
    Vector2 _scrollAt{0.0f};
    Vector2 _scrollLines{0.0f};
    bool _escapePressed = false;
};

}  // namespace eng
