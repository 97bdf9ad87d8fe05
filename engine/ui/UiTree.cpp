/*
 * Lays out the canvases into one sorted node list and serves drawing, hit tests and input from it.
 * Layout rebuilds the list when the hierarchy version has changed; BuildDrawList walks it forwards
 * to paint and HitNode walks it backwards to find what is on top. Tick runs once a frame: layout,
 * pointers, keys, scroll, animations, then tweens. A press claims a Capture that remembers its
 * handlers until release, and Forget clears these plain pointers when a handler or canvas goes
 * away.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLabel.h"

namespace eng {

namespace {

// Selects which of a handler's three questions Bubble asks, so one walk serves presses, drags and
// scrolls.
enum class HandlerKind { Press, Drag, Scroll };

bool Takes(const PointerHandler& handler, HandlerKind kind) {
    switch (kind) {
        case HandlerKind::Press:
            return handler.HandlesPress();
        case HandlerKind::Drag:
            return handler.HandlesDrag();
        case HandlerKind::Scroll:
            return handler.HandlesScroll();
    }
    return false;
}

// The first active and enabled handler of the kind from the node up to its canvas.
PointerHandler* Bubble(SceneObject* node, HandlerKind kind, Component** component = nullptr) {
    for (; node; node = node->Parent()) {
        for (const auto& owned : node->Components()) {
            auto* handler = dynamic_cast<PointerHandler*>(owned.get());
            // A disabled handler, or one that does not take this kind, is passed over and the
            // search goes on to its parents.
            if (!handler || !owned->IsActiveAndEnabled() || !Takes(*handler, kind)) continue;
            if (component) *component = owned.get();
            return handler;
        }
        // The root canvas's own components have been asked by now. A nested canvas does not stop
        // the walk.
        if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
    }
    return nullptr;
}

bool IsRaycastTarget(const SceneObject& object) {
    for (const auto& owned : object.Components()) {
        auto* graphic = dynamic_cast<const Graphic*>(owned.get());
        if (graphic && graphic->RaycastTarget() && owned->IsActiveAndEnabled()) return true;
    }
    return false;
}

// Matches whole path segments: "Menu/Play" fits "Root/Menu/Play", but "enu/Play" does not, as the
// character before it is no slash.
bool EndsWithSegments(std::string_view full, std::string_view path) {
    if (full.size() < path.size() || full.substr(full.size() - path.size()) != path) return false;
    return full.size() == path.size() || full[full.size() - path.size() - 1] == '/';
}

// Every object of a canvas's tree counts, and any object with a rect transform.
void CollectUiNodes(SceneObject& object, bool inCanvas, std::vector<SceneObject*>& out) {
    // Returning here leaves out the whole subtree. Inactive objects are not filtered, so
    // FindByPath can name a hidden node.
    if (object.IsDestroyRequested()) return;
    inCanvas = inCanvas || object.GetComponent<Canvas>();
    if (inCanvas || object.GetComponent<RectTransform>()) out.push_back(&object);
    for (SceneObject* child : object.Children()) CollectUiNodes(*child, inCanvas, out);
}

UiRect ToScreen(const Canvas& canvas, const UiRect& rect) {
    const Vector2 a = canvas.CanvasToScreen(rect.min);
    const Vector2 b = canvas.CanvasToScreen(rect.max);
    // The mapping may turn an axis over and swap the corners, so min and max are taken again.
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

PointerHandler::~PointerHandler() {
    // Whoever stores a pointer to a handler sets its _tree first; without that this destructor
    // could not clear the pointer.
    if (_tree) _tree->Forget(this);
}

UiTree::UiTree(World& world) : _world(world), _input(world.Service<Input>()) {
    // The input takes the frame's edges in its own frame-start handler, added before this one.
    _frameBegan = _world.FrameBeganEvent.Add(this, &UiTree::OnFrameBegan);
    _drawList.reserve(256);
    _nodes.reserve(256);
    // Animations join when their object is shown (a level-up banner, an alarm): no growing then.
    _animations.reserve(64);
}

UiTree::~UiTree() {
    // Otherwise the world would call into a destroyed tree at its next frame.
    _world.FrameBeganEvent.Remove(&_frameBegan);
}

void UiTree::SetScreenSize(Vector2 pixels) {
    // At least one pixel on each axis, so a window of size zero gives no zero size to divide by.
    const Vector2 size = glm::max(pixels, Vector2(1.0f));
    // Layout looks only at the hierarchy version, so a new size has to raise it to be taken up.
    if (size != _screenSize) SceneObject::NoteHierarchyChange();
    _screenSize = size;
}

void UiTree::OnFrameBegan() {
    Tick(_world.GetClock().DeltaTime());
}

// Layout comes first because the pointer and scroll steps hit-test the node list as it stands.
// What handlers, animations and tweens change after that is picked up by the next Layout, at the
// latest in BuildDrawList.
void UiTree::Tick(float deltaTime) {
    Layout();
    for (Capture& capture : _captures) capture.seen = false;
    for (int i = 0; i < _input.PointerCount(); ++i) {
        const PointerState& pointer = _input.Pointer(i);
        // Only a press may claim a slot, so a pointer that merely hovers has no capture and is
        // skipped.
        Capture* capture = CaptureFor(pointer.id, pointer.down);
        if (!capture) continue;
        capture->seen = true;
        if (pointer.down) {
            // A press whose release was never seen ends before the new one starts.
            if (capture->active) PointerUp(*capture, capture->lastScreen);
            PointerDown(*capture, pointer);
        }
        if (capture->active && pointer.position != capture->lastScreen)
            PointerMove(*capture, pointer.position);
        // Press, move and release are tested in this order within one pass, so a tap that starts
        // and ends in the same frame still clicks.
        if (capture->active && pointer.up) PointerUp(*capture, pointer.position);
    }
    // A pointer the input no longer reports (the window lost focus) lets go where it was.
    for (Capture& capture : _captures)
        if (capture.active && !capture.seen) PointerUp(capture, capture.lastScreen);
    ProcessKeys();
    ProcessScroll();
    // The list is indexed with a fresh size each round, as a step may show or hide objects and so
    // add or remove animations.
    for (std::size_t i = 0; i < _animations.size(); ++i) _animations[i]->Step(deltaTime);
    _tweens.Step(deltaTime);
}

void UiTree::Layout() {
    // Nothing the layout reads has changed since the last pass: its nodes stand as they are.
    const std::uint64_t version = SceneObject::HierarchyVersion();
    if (version == _layoutVersion) return;
    // Stored before the pass, so a change made while laying out leads to another pass next time.
    _layoutVersion = version;
    ++_layoutPasses;
    // Sorting order first, then the order the canvases came on (a stable insertion sort; a handful).
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* canvas = _canvases[i];
        std::size_t j = i;
        while (j > 0 && _canvases[j - 1]->SortingOrder() > canvas->SortingOrder()) {
            _canvases[j] = _canvases[j - 1];
            --j;
        }
        _canvases[j] = canvas;
    }
    _nodes.clear();
    _sequence = 0;
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        Canvas& canvas = *_canvases[i];
        if (!canvas.IsActiveAndEnabled() || canvas.Object().IsDestroyRequested()) continue;
        // A nested canvas is laid out as a part of its root's tree.
        if (!canvas.IsRootCanvas()) continue;
        UiSpace space;
        space.local = canvas.Rect();
        const UiRect screen = space.local;
        // The canvas object itself is a node spanning the canvas.
        DrawNode node;
        node.object = &canvas.Object();
        node.canvas = &canvas;
        node.rect = space.local;
        node.clip = screen;
        node.order = canvas.SortingOrder();
        // Keeps canvases of equal sorting order apart, so a high layer in one does not rise above
        // the nodes of the next.
        node.canvasIndex = static_cast<int>(i);
        node.sequence = _sequence++;
        _nodes.push_back(node);
        // The scratch lists are indexed afresh each time: a deeper level may grow the outer list.
        FillChildren(canvas.Object(), 0);
        for (std::size_t c = 0; c < _childScratch[0].size(); ++c)
            LayoutNode(*_childScratch[0][c].object, space, screen, UiLayer::Inherit, canvas.SortingOrder(),
                       static_cast<int>(i), canvas, 1);
    }
    // Later nodes draw on top. Sequence numbers follow the depth-first walk, so children cover
    // their parents, and being unique they leave no ties for the unstable sort. A nested canvas
    // with order 5 under a root of order 0 thus lands above another root of order 3.
    std::sort(_nodes.begin(), _nodes.end(), [](const DrawNode& a, const DrawNode& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex < b.canvasIndex;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.sequence < b.sequence;
    });
}

// Fills the scratch list of one depth with the children in drawing order: by sibling key, then by
// position among the children. Keys 2, 0, 0 give the second, the third, then the first child; a
// child without a rect transform counts as 0.
void UiTree::FillChildren(SceneObject& object, std::size_t depth) {
    if (_childScratch.size() <= depth) _childScratch.resize(depth + 1);
    // Taken after the resize, which may move the inner lists.
    std::vector<ChildEntry>& entries = _childScratch[depth];
    entries.clear();
    const std::vector<SceneObject*>& children = object.Children();
    for (std::size_t c = 0; c < children.size(); ++c) {
        const auto* rect = children[c]->GetComponent<RectTransform>();
        entries.push_back({children[c], rect ? rect->SiblingKey() : 0, static_cast<int>(c)});
    }
    std::sort(entries.begin(), entries.end(), [](const ChildEntry& a, const ChildEntry& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
}

// Adds the object and then its subtree to the node list. Clip, layer and order are passed by
// value, so what a node changes reaches its descendants and not its siblings. Each level uses its
// own scratch list at depth, since the caller is still walking the one above.
void UiTree::LayoutNode(SceneObject& object, const UiSpace& parentSpace, const UiRect& clip, int layer,
                        int order, int canvasIndex, Canvas& canvas, std::size_t depth) {
    // The object's own flag is enough: an inactive parent has already ended the walk before its
    // children.
    if (!object.ActiveSelf() || object.IsDestroyRequested()) return;
    if (const auto* nested = object.GetComponent<Canvas>();
        nested && nested->Enabled() && nested->OverrideSorting())
        order = nested->SortingOrder();
    // An object without a rect transform still gets a space and a node, so its children are placed
    // through it.
    const UiSpace space = RectTransform::ChildSpace(parentSpace, object);
    auto* rect = object.GetComponent<RectTransform>();
    if (rect) {
        rect->_tree = this;
        rect->_canvasRect = space.CanvasRect();
        // An explicit layer holds for the children too, until one of them sets its own.
        if (rect->Layer() != UiLayer::Inherit) layer = rect->Layer();
    }
    const UiRect canvasRect = space.CanvasRect();
    DrawNode node;
    node.object = &object;
    node.canvas = &canvas;
    node.rect = canvasRect;
    node.scale = space.scale;
    // This is the clip handed down by the parents; the object's own mask does not cut the object
    // itself.
    node.clip = clip;
    node.canvasIndex = canvasIndex;
    node.layer = layer;
    node.order = order;
    node.sequence = _sequence++;
    _nodes.push_back(node);
    // Masks add up by intersection: inside a clip of 0..100, a mask of 50..150 leaves 50..100 to
    // the children.
    const UiRect childClip = object.GetComponent<RectMask>() ? clip.Intersect(canvasRect) : clip;

    if (object.Children().empty()) return;
    FillChildren(object, depth);
    for (std::size_t c = 0; c < _childScratch[depth].size(); ++c)
        LayoutNode(*_childScratch[depth][c].object, space, childClip, layer, order, canvasIndex, canvas,
                   depth + 1);
}

namespace {

// The z turns of the object and its ancestors up to the canvas's object, in degrees.
float DrawRotation(const SceneObject& object, const SceneObject& canvas) {
    float degrees = 0.0f;
    for (const SceneObject* node = &object; node && node != &canvas; node = node->Parent()) {
        const glm::quat rotation = node->GetTransform().LocalRotation();
        // A w of 1 is the identity rotation, so the costly conversion to Euler angles is skipped
        // for unturned nodes.
        if (rotation.w >= 1.0f) continue;
        // The turns are summed: a node at 15 degrees under a parent at 30 draws at 45.
        degrees += Transform::ToEuler(rotation).z;
    }
    return degrees;
}

}  // namespace

// Returns the tree's own list, which the next call overwrites. Its items point to sprites, texts
// and text layouts held elsewhere, so they should be drawn before the components behind them
// change or die.
const std::vector<UiDrawItem>& UiTree::BuildDrawList() {
    Layout();
    // Which graphics draw, in order, changes only with the layout; their colours, fills and texts are read
    // afresh each time.
    if (_drawSourcesVersion != _layoutVersion) {
        _drawSourcesVersion = _layoutVersion;
        _drawSources.clear();
        // The sources keep indices into the node list. These hold as long as the layout version is
        // the same, because a new pass sorts the list again.
        for (std::size_t n = 0; n < _nodes.size(); ++n) {
            for (const auto& owned : _nodes[n].object->Components()) {
                auto* graphic = dynamic_cast<Graphic*>(owned.get());
                if (!graphic || !owned->IsActiveAndEnabled()) continue;
                graphic->_tree = this;
                auto* image = dynamic_cast<Image*>(graphic);
                auto* label = image ? nullptr : dynamic_cast<TextLabel*>(graphic);
                // A graphic that is neither an image nor a label makes no draw item, though it can
                // still catch pointers.
                if (image || label) _drawSources.push_back({n, graphic, image, label});
            }
        }
    }
    _drawList.clear();
    for (const DrawSource& source : _drawSources) {
        const DrawNode& node = _nodes[source.node];
        Graphic* graphic = source.graphic;
        const UiRect clip = ToScreen(*node.canvas, node.clip);
        const float scale = node.canvas->ScaleFactor();
        UiDrawItem item;
        item.node = node.object;
        item.clip = clip;
        item.color = graphic->DrawColor();
        if (Image* image = source.image) {
            item.kind = UiDrawItem::Kind::Image;
            item.sprite = &image->Sprite();
            item.filled = image->Type() == ImageType::Filled;
            item.fillMethod = static_cast<int>(image->Method());
            item.fillOrigin = image->FillOrigin();
            item.fillClockwise = image->FillClockwise();
            // Other image types ignore the stored amount and are drawn whole.
            item.fillAmount = item.filled ? image->FillAmount() : 1.0f;
            item.sliced = image->Type() == ImageType::Sliced;
            item.preserveAspect = image->PreserveAspect();
            item.unitScale = scale;
            item.rect = ToScreen(*node.canvas, node.rect);
            item.rotation = DrawRotation(*node.object, node.canvas->Object());
        } else if (TextLabel* label = source.label) {
            // Tested on each build and not when collecting sources, so a label that gets its text
            // later appears without a new layout.
            if (label->Text().empty()) continue;
            item.kind = UiDrawItem::Kind::Text;
            item.text = &label->Text();
            item.alignment = label->Alignment();
            item.rect = ToScreen(*node.canvas, node.rect);
            // The node's scale grows its text with it; the text lays out in the node's own units.
            const Vector2 nodeScale = glm::max(glm::abs(node.scale), Vector2(1e-6f));
            // A node 200 units wide at scale 2 lays its text out in 100 units. The absolute value
            // serves mirrored nodes, and the small floor keeps a node scaled to zero from dividing
            // by zero.
            item.layout = &label->LayoutIn(node.rect.Size() / nodeScale);
            item.lineScale = scale * nodeScale.y;
            // A layout font size of 20 with a canvas factor of 1.5 and a node scale of 2 gives a
            // line scale of 3 and a size of 60.
            item.fontSize = item.layout->fontSize * item.lineScale;
        } else {
            continue;
        }
        _drawList.push_back(item);
    }
    return _drawList;
}

// Returns the topmost node that takes raycasts and holds the point in both its rect and its clip;
// graphics that take no raycasts let the point through. It does not lay out, so callers need a
// current node list, and the pointer is good only until the next pass.
const UiTree::DrawNode* UiTree::HitNode(Vector2 screenPixels) const {
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it) {
        const DrawNode& node = *it;
        const Vector2 point = node.canvas->ScreenToCanvas(screenPixels);
        if (!node.rect.Contains(point) || !node.clip.Contains(point)) continue;
        if (IsRaycastTarget(*node.object)) return &node;
    }
    return nullptr;
}

SceneObject* UiTree::HitTest(Vector2 screenPixels) {
    Layout();
    const DrawNode* node = HitNode(screenPixels);
    return node ? node->object : nullptr;
}

// The handler is returned even when it is not interactable; IsInteractiveAt makes that
// distinction.
PointerHandler* UiTree::PressTargetAt(Vector2 screenPixels) {
    SceneObject* hit = HitTest(screenPixels);
    return hit ? Bubble(hit, HandlerKind::Press) : nullptr;
}

bool UiTree::IsInteractiveAt(Vector2 screenPixels) {
    SceneObject* hit = HitTest(screenPixels);
    if (!hit) return false;
    PointerHandler* press = Bubble(hit, HandlerKind::Press);
    PointerHandler* drag = Bubble(hit, HandlerKind::Drag);
    return (press && press->IsInteractable()) || (drag && drag->IsInteractable());
}

PointerHandler* UiTree::CapturedBy(int pointerId) const {
    for (const Capture& capture : _captures)
        if (capture.active && capture.id == pointerId) return capture.press ? capture.press : capture.drag;
    return nullptr;
}

PointerHandler* UiTree::PressHandlerOf(SceneObject& node) {
    return Bubble(&node, HandlerKind::Press);
}

PointerHandler* UiTree::DragHandlerOf(SceneObject& node) {
    return Bubble(&node, HandlerKind::Drag);
}

// Finds a screen point where a press on the node would reach the handler that the node itself
// bubbles to. The output is written only on success.
bool UiTree::FindPressPoint(SceneObject& node, Vector2& screenPixels, bool forDrag) {
    Layout();
    const HandlerKind kind = forDrag ? HandlerKind::Drag : HandlerKind::Press;
    PointerHandler* wanted = Bubble(&node, kind);
    if (!wanted) return false;
    const DrawNode* found = nullptr;
    for (const DrawNode& entry : _nodes)
        if (entry.object == &node) found = &entry;
    if (!found) return false;
    // Only the part left visible by the masks can be hit.
    const UiRect rect = found->rect.Intersect(found->clip);
    if (rect.IsEmpty()) return false;
    auto reaches = [&](Vector2 canvasPoint) {
        const Vector2 screen = found->canvas->CanvasToScreen(canvasPoint);
        const DrawNode* hit = HitNode(screen);
        // Handlers are compared, not nodes, so a label lying on its own button does not count as
        // cover.
        if (!hit || Bubble(hit->object, kind) != wanted) return false;
        screenPixels = screen;
        return true;
    };
    if (reaches(rect.Center())) return true;
    // Covered in the middle (a panel over a full-screen backdrop button): the nearest free point of a grid.
    constexpr int kSteps = 9;
    // Negative means that no free point has been found yet.
    float best = -1.0f;
    Vector2 bestPoint{0.0f};
    for (int iy = 0; iy < kSteps; ++iy) {
        for (int ix = 0; ix < kSteps; ++ix) {
            // Samples cell centres: across a width of 90 they lie at 5, 15 and so on up to 85,
            // which keeps them off the edges.
            const Vector2 point =
                rect.min + rect.Size() * Vector2((ix + 0.5f) / kSteps, (iy + 0.5f) / kSteps);
            const float distance = glm::length(point - rect.Center());
            // A point no nearer than the best one is dropped before its hit test, and of two
            // equally near points the first stays.
            if (best >= 0.0f && distance >= best) continue;
            if (reaches(point)) {
                best = distance;
                bestPoint = screenPixels;
            }
        }
    }
    if (best < 0.0f) return false;
    screenPixels = bestPoint;
    return true;
}

// Accepts the end of a path if exactly one node matches. Several matches are an error that lists
// them, so the caller can give a longer path; none lists the nodes that share the last name.
UiNodeLookup UiTree::FindByPath(std::string_view path) const {
    UiNodeLookup result;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    if (path.empty()) {
        result.error = "an empty path names no UI node";
        return result;
    }
    std::vector<SceneObject*> nodes;
    for (SceneObject* root : _world.Roots()) CollectUiNodes(*root, false, nodes);
    std::vector<SceneObject*> matches;
    for (SceneObject* node : nodes)
        if (EndsWithSegments(node->Path(), path)) matches.push_back(node);
    if (matches.size() == 1) {
        result.node = matches.front();
        return result;
    }
    if (matches.empty()) {
        const std::size_t slash = path.rfind('/');
        // For "Menu/Play" the last name is "Play", so a button moved under another parent is still
        // suggested.
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        for (SceneObject* node : nodes)
            if (node->Name() == last) result.candidates.push_back(node->Path());
        result.error =
            result.candidates.empty()
                ? fmt::format("no UI node's path ends with '{}', and no UI node is named '{}'", path, last)
                : fmt::format("no UI node's path ends with '{}'; nodes named '{}': {}", path, last,
                              fmt::join(result.candidates, ", "));
        return result;
    }
    for (SceneObject* node : matches) result.candidates.push_back(node->Path());
    result.error =
        fmt::format("'{}' matches {} UI nodes: {}", path, matches.size(), fmt::join(result.candidates, ", "));
    return result;
}

// Finds the pointer's running capture or, when claiming, a free slot. The slot becomes active only
// in PointerDown. When all slots are taken the result is null and the press is ignored.
UiTree::Capture* UiTree::CaptureFor(int pointerId, bool claim) {
    for (Capture& capture : _captures)
        if (capture.active && capture.id == pointerId) return &capture;
    if (!claim) return nullptr;
    for (Capture& capture : _captures) {
        if (capture.active) continue;
        capture = Capture{};
        capture.id = pointerId;
        return &capture;
    }
    return nullptr;
}

PointerEvent UiTree::MakeEvent(const Capture& capture, Vector2 screen, Vector2 previousScreen) const {
    PointerEvent event;
    event.pointerId = capture.id;
    // The event's y runs the other way from the input's: at a height of 1080, 100 becomes 980.
    event.screenPosition = Vector2(screen.x, _screenSize.y - screen.y);
    if (capture.canvas) {
        event.position = capture.canvas->ScreenToCanvas(screen);
        event.delta = event.position - capture.canvas->ScreenToCanvas(previousScreen);
        event.pressPosition = capture.canvas->ScreenToCanvas(capture.pressScreen);
    } else {
        event.position = event.screenPosition;
        // The same flip for a difference swaps the two y terms, so the height drops out.
        event.delta = Vector2(screen.x - previousScreen.x, previousScreen.y - screen.y);
        event.pressPosition = Vector2(capture.pressScreen.x, _screenSize.y - capture.pressScreen.y);
    }
    // This is what lies under the pointer now, which during a drag may differ from the handler
    // that gets the event.
    const DrawNode* hit = HitNode(screen);
    event.hit = hit ? hit->object : nullptr;
    return event;
}

void UiTree::PointerDown(Capture& capture, const PointerState& pointer) {
    const DrawNode* hit = HitNode(pointer.position);
    // Set before any handler runs, because Forget passes over inactive captures and would leave a
    // pointer to a handler destroyed during the press.
    capture.active = true;
    capture.pressScreen = pointer.position;
    capture.lastScreen = pointer.position;
    capture.eligibleForClick = true;
    capture.dragging = false;
    // Press and drag are looked up separately: on a button in a scroll view, the button may take
    // the press and the view the drag.
    capture.press = hit ? Bubble(hit->object, HandlerKind::Press, &capture.pressComponent) : nullptr;
    capture.drag = hit ? Bubble(hit->object, HandlerKind::Drag, &capture.dragComponent) : nullptr;
    if (!capture.press) capture.pressComponent = nullptr;
    if (!capture.drag) capture.dragComponent = nullptr;
    capture.canvas = hit ? hit->canvas : nullptr;
    if (capture.press) capture.press->_tree = this;
    if (capture.drag) capture.drag->_tree = this;
    // A press anywhere but on the focused field ends its edit.
    if (_focused && capture.press != static_cast<PointerHandler*>(_focused)) _focused->EndEdit();
    const PointerEvent event = MakeEvent(capture, pointer.position, pointer.position);
    // Ending the edit above may have destroyed the handler, in which case Forget has set it to
    // null.
    if (capture.press) capture.press->OnPointerDown(event);
}

void UiTree::PointerMove(Capture& capture, Vector2 screen) {
    const Vector2 previous = capture.lastScreen;
    // Stored even without a drag handler, as Tick compares against it and a lost pointer is
    // released there.
    capture.lastScreen = screen;
    if (!capture.drag) return;
    if (!capture.dragComponent->IsActiveAndEnabled()) return;
    const PointerEvent event = MakeEvent(capture, screen, previous);
    if (!capture.dragging) {
        // The distance is measured from the press point and not from the last move, so a slow drag
        // also gets past the threshold.
        const bool past = !capture.drag->UsesDragThreshold() ||
                          glm::length(screen - capture.pressScreen) >= DragThresholdPixels;
        if (!past) return;
        capture.dragging = true;
        // The drag belongs to another handler (a scroll view behind a button): the press ends unclicked.
        if (capture.press && capture.press != capture.drag) {
            PointerHandler* press = capture.press;
            // Cleared before the call, so the later release sends neither a second up nor a click.
            // A handler that takes both press and drag skips this block and can still be clicked
            // at the end of its drag.
            capture.press = nullptr;
            capture.eligibleForClick = false;
            if (capture.pressComponent->IsActiveAndEnabled()) press->OnPointerUp(event);
        }
        // Asked again, as the press handler's up may have destroyed the drag handler; the test
        // before OnDrag guards against the same in OnBeginDrag.
        if (capture.drag) capture.drag->OnBeginDrag(event);
    }
    if (capture.drag && capture.dragging) capture.drag->OnDrag(event);
}

// Sends up, then click, then the end of the drag, and frees the slot. Each step reads the capture
// again because the one before may have destroyed a handler.
void UiTree::PointerUp(Capture& capture, Vector2 screen) {
    const Vector2 previous = capture.lastScreen;
    capture.lastScreen = screen;
    const PointerEvent event = MakeEvent(capture, screen, previous);
    if (PointerHandler* press = capture.press) {
        if (capture.pressComponent->IsActiveAndEnabled()) press->OnPointerUp(event);
        if (capture.press && capture.eligibleForClick) {
            const DrawNode* hit = HitNode(screen);
            // A click needs the release to reach the same handler as the press, so sliding off a
            // button before letting go cancels it.
            if (hit && Bubble(hit->object, HandlerKind::Press) == capture.press)
                capture.press->OnPointerClick(event);
        }
    }
    if (capture.drag && capture.dragging && capture.dragComponent->IsActiveAndEnabled())
        capture.drag->OnEndDrag(event);
    capture = Capture{};
}

// Text goes in before Backspace and Return, so keys of the same frame act on what was just typed.
// Escape goes to one taker only: the open dropdown, then the focused field, and only then the
// listeners of EscapeEvent.
void UiTree::ProcessKeys() {
    _escapePressed = false;
    if (_focused) {
        if (!_textInput.empty()) _focused->Type(_textInput);
        // Typing can end the edit and clear the focus, so it is asked again before each key.
        if (_focused && _input.GetKeyDown(Key::Backspace)) _focused->Backspace();
        if (_focused && _input.GetKeyDown(Key::Return)) _focused->EndEdit();
    }
    // Dropped even without a focus, so that old text does not turn up in the next field to be
    // focused.
    _textInput.clear();
    if (!_input.GetKeyDown(Key::Escape)) return;
    if (_openDropdown) {
        _openDropdown->Hide();
        return;
    }
    if (_focused) {
        _focused->EndEdit();
        return;
    }
    _escapePressed = true;
    EscapeEvent.Raise();
}

void UiTree::ProcessScroll() {
    if (_scrollLines == Vector2(0.0f)) return;
    const Vector2 lines = _scrollLines;
    // Cleared before the handler runs, so scrolling added from inside it waits for the next tick.
    _scrollLines = Vector2(0.0f);
    const DrawNode* hit = HitNode(_scrollAt);
    if (!hit) return;
    if (PointerHandler* handler = Bubble(hit->object, HandlerKind::Scroll)) handler->OnScroll(lines);
}

void UiTree::AddTextInput(std::string_view utf8) {
    _textInput.append(utf8);
}

void UiTree::AddScroll(Vector2 screenPixels, Vector2 lines) {
    _scrollAt = screenPixels;
    // Several scrolls in one frame add up, and all of them go to what lies under the latest
    // position.
    _scrollLines += lines;
}

void UiTree::Focus(TextField* field) {
    if (_focused == field) return;
    TextField* previous = _focused;
    _focused = field;
    if (field) static_cast<PointerHandler*>(field)->_tree = this;
    // Called after the new field is stored, so the old one no longer has the focus when it hears
    // of it.
    if (previous) previous->EditEnded();
}

void UiTree::SetOpenDropdown(Dropdown* dropdown) {
    if (_openDropdown == dropdown) return;
    Dropdown* previous = _openDropdown;
    _openDropdown = dropdown;
    // The new dropdown is already stored, so the old one is not the open one any more while it
    // hides.
    if (previous) previous->Hide();
    if (dropdown) static_cast<PointerHandler*>(dropdown)->_tree = this;
}

void UiTree::AddCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
    // Raised so that the next Layout includes the canvas. Among equal sorting orders, the one
    // added later draws on top.
    SceneObject::NoteHierarchyChange();
}

void UiTree::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    // Makes the node list stale, as its nodes still point to this canvas until the next Layout.
    SceneObject::NoteHierarchyChange();
    Forget(&canvas);
}

void UiTree::AddAnimation(LegacyAnimation& animation) {
    if (std::find(_animations.begin(), _animations.end(), &animation) == _animations.end())
        _animations.push_back(&animation);
}

void UiTree::RemoveAnimation(LegacyAnimation& animation) {
    std::erase(_animations, &animation);
}

void UiTree::Watch(Graphic& graphic) {
    graphic._tree = this;
}

// Clears the tree's pointers to something that is going away. The captures stay active with empty
// handlers, so the pointer keeps its slot until release. Tweens on the address are killed without
// their completion.
void UiTree::Forget(const void* thing) {
    for (Capture& capture : _captures) {
        if (!capture.active) continue;
        // Both addresses are compared because the handler and the component of one object can
        // differ as plain pointers.
        if (capture.press == thing || capture.pressComponent == thing) {
            capture.press = nullptr;
            capture.pressComponent = nullptr;
        }
        if (capture.drag == thing || capture.dragComponent == thing) {
            capture.drag = nullptr;
            capture.dragComponent = nullptr;
        }
        if (capture.canvas == thing) capture.canvas = nullptr;
    }
    // The destructor passes the address of the PointerHandler part, so the field is converted to
    // that base before comparing.
    if (static_cast<const PointerHandler*>(_focused) == thing) _focused = nullptr;
    if (static_cast<const PointerHandler*>(_openDropdown) == thing) _openDropdown = nullptr;
    _tweens.KillTarget(thing);
}

}  // namespace eng
