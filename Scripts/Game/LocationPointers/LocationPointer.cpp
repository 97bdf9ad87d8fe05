/*
 * Places a screen marker for a world target, and turns an arrow towards it when it is out of view.
 * Each late update projects the target, gathers the interface areas to avoid as pixel rectangles,
 * and hands both to PlacePointer, which computes position, focus and angle without touching the
 * scene. The result is then applied to the marker, arrow and icon. Show must have set a target
 * first, and a target that no longer exists hides the marker.
 */
#include "Scripts/Game/LocationPointers/LocationPointer.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace game {

namespace {

// Degrees from one vector to the other, positive counterclockwise: (1, 0) to (0, 1) gives 90. A
// zero vector has no direction and yields 0.
float SignedAngle(eng::Vector2 from, eng::Vector2 to) {
    if (glm::length(from) <= 0.0f || glm::length(to) <= 0.0f) return 0.0f;
    const float angle = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    return glm::degrees(angle);
}

// The nearest point out of every area that stays inside the bounds; the point itself when none is found.
eng::Vector2 OutOfAreas(eng::Vector2 point, std::span<const eng::UiRect> areas, const eng::UiRect& bounds) {
    const auto inside = [&](eng::Vector2 p) {
        return std::any_of(areas.begin(), areas.end(), [&](const eng::UiRect& area) {
            // The comparisons are strict, so a point on an edge counts as outside; the candidates
            // below lie on edges and would otherwise be rejected by their own area.
            return p.x > area.min.x && p.x < area.max.x && p.y > area.min.y && p.y < area.max.y;
        });
    };
    if (!inside(point)) return point;
    // Candidates: every area's four sides straight across from the point, and the corners between them, so
    // that a pointer caught where two areas meet still finds a way out. Tried one by one: this runs each
    // frame, and a frame allocates nothing.
    eng::Vector2 best = point;
    // Negative means no candidate has been accepted yet.
    float bestDistance = -1.0f;
    const auto consider = [&](eng::Vector2 c) {
        // A candidate is dropped when it leaves the bounds or lands in another area, so the
        // shortest way out of one area cannot lead into the next.
        if (c.x < bounds.min.x || c.x > bounds.max.x || c.y < bounds.min.y || c.y > bounds.max.y || inside(c))
            return;
        const float d = glm::length(c - point);
        if (bestDistance < 0.0f || d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    };
    for (const eng::UiRect& area : areas) {
        // For an area holding the point the clamped values are the point's own coordinates. With x
        // 40..100 and the point at x 50, the left side is 10 away and wins if it is free and the
        // other sides are farther.
        const float xs[] = {area.min.x, area.max.x, std::clamp(point.x, area.min.x, area.max.x)};
        const float ys[] = {area.min.y, area.max.y, std::clamp(point.y, area.min.y, area.max.y)};
        for (float x : xs)
            for (float y : ys) consider(eng::Vector2(x, y));
        // These differ from the pairs above only for areas that do not hold the point: they keep
        // its own row or column instead of moving to the area's nearest edge.
        consider(eng::Vector2(area.min.x, point.y));
        consider(eng::Vector2(area.max.x, point.y));
        consider(eng::Vector2(point.x, area.min.y));
        consider(eng::Vector2(point.x, area.max.y));
    }
    return best;
}

}  // namespace

PointerPlacement PlacePointer(const PointerPlacementInput& in) {
    PointerPlacement result;
    const eng::Vector3 s = in.screen;
    const float W = in.width, H = in.height, b = in.border;
    // With a width of 1000 and a border of 50, x must lie strictly between 50 and 950. The dot
    // test is needed because a point behind the camera can also project inside the screen.
    result.isOnScreen = b < s.x && s.x < W - b && b < s.y && s.y < H - b && in.dot > 0.0f;
    // When the border is more than half the screen, the bounds shrink to the centre instead of
    // turning inside out: width 100 and border 60 give 50..50.
    const eng::UiRect bounds{eng::Vector2(std::min(b, W / 2.0f), std::min(b, H / 2.0f)),
                             eng::Vector2(std::max(W - b, W / 2.0f), std::max(H - b, H / 2.0f))};
    if (result.isOnScreen) {
        const eng::Vector2 kept = OutOfAreas(eng::Vector2(s.x, s.y), in.keepOut, bounds);
        result.position = eng::Vector3(kept.x, kept.y, s.z);
        // Focus is judged from the target's real projection, not from the position moved out of
        // the areas. A screen of zero size gives 0 rather than a division by zero.
        const float vx = W > 0.0f ? s.x / W : 0.0f;
        const float vy = H > 0.0f ? s.y / H : 0.0f;
        result.isFocused = in.inCenterHorizontalRestriction.x < vx &&
                           vx < in.inCenterHorizontalRestriction.y && in.inCenterVerticalRestriction.x < vy &&
                           vy < in.inCenterVerticalRestriction.y;
        return result;
    }
    // Distance beyond the nearest screen edge, negative inside: at width 1000, x = 1200 gives
    // |1200 - 500| - 500 = 200.
    const float out = std::max(std::fabs(s.x - W / 2.0f) - W / 2.0f, std::fabs(s.y - H / 2.0f) - H / 2.0f);
    // A target behind the camera takes the full distance, so its unreliable projection gets no
    // weight in the blend below. In front, an overshoot of 200 with a dead zone of 50 leaves 150.
    const float dist = in.dot > 0.0f ? std::max(out - in.accurateDeathZone, 0.0f) : in.accurateMethodDistance;
    const float m = std::max(std::fabs(in.local.x), std::fabs(in.local.y));
    // Stretches the camera-space direction until its larger part reaches a screen edge, as a 0..1
    // fraction: local (4, 2) has m = 4 and gives (1, 0.75). The test avoids dividing by zero when
    // the target lies on the view axis.
    const eng::Vector2 v = m > 0.0f
                               ? eng::Vector2((in.local.x + m) / (2.0f * m), (in.local.y + m) / (2.0f * m))
                               : eng::Vector2(in.local.x, in.local.y);
    const eng::Vector3 e(v.x * W, v.y * H, 0.0f);
    const float t =
        in.accurateMethodDistance > 0.0f ? std::clamp(dist / in.accurateMethodDistance, 0.0f, 1.0f) : 1.0f;
    // Blends from the projection at t = 0 to the edge point at t = 1, so the marker does not jump
    // as the target leaves the screen. A distance of 150 out of 300 gives t = 0.5.
    const eng::Vector3 q = s + (e - s) * t;
    // The inner std::max keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow.
    const eng::Vector2 k = OutOfAreas(
        eng::Vector2(std::clamp(q.x, b, std::max(b, W - b)), std::clamp(q.y, b, std::max(b, H - b))), in.keepOut,
        bounds);
    result.position = eng::Vector3(k.x, k.y, q.z);
    // The arrow points from the kept position to the unclamped one: q (1100, 300) held at k (950,
    // 300) gives direction (1, 0), and with an angle vector of (0, 1) the angle is -90. If the two
    // nearly coincide, the zero direction avoids normalizing a tiny vector and the angle is 0.
    const eng::Vector2 toTarget(q.x - k.x, q.y - k.y);
    const eng::Vector2 direction =
        glm::length(toTarget) <= 1e-5f ? eng::Vector2(0.0f) : glm::normalize(toTarget);
    result.arrowAngle = SignedAngle(in.angleVector, direction);
    return result;
}

void LocationPointer::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_pointerRectTransform", _pointerRectTransform);
    visitor.Field("_arrowRotationTransform", _arrowRotationTransform);
    visitor.Field("_icon", _icon);
    visitor.Field("_arrowIcon", _arrowIcon);
    visitor.Field("_highlight", _highlight);
    visitor.Field("_angleVector", _angleVector);
    visitor.Field("_doRotation", _doRotation);
    visitor.Field("_hideArrowIfTargetVisible", _hideArrowIfTargetVisible);
    visitor.Field("_accurateMethodDistance", _accurateMethodDistance);
    visitor.Field("_accurateDeathZone", _accurateDeathZone);
    visitor.Field("_inCenterScale", _inCenterScale);
    visitor.Field("_inCenterHorizontalRestriction", _inCenterHorizontalRestriction);
    visitor.Field("_inCenterVerticalRestriction", _inCenterVerticalRestriction);
    visitor.Field("_focusColor", _focusColor);
    visitor.Field("_unfocusColor", _unfocusColor);
    visitor.Field("_keepOutAreas", _keepOutAreas);
}

void LocationPointer::Show(eng::SceneObject* target) {
    // Held as a handle, not a raw pointer, so that LateUpdateProcess can find the target gone and
    // hide the marker.
    _target = eng::ObjectHandle(target);
    _isVisible = true;
    // Each Show clears the highlight, so SetHighlightVisibility has to be called after it.
    SafeSetActive(_highlight, false);
    SafeSetActive(&Object(), true);
}

void LocationPointer::Hide() {
    _isVisible = false;
    SafeSetActive(&Object(), false);
}

void LocationPointer::SetHighlightVisibility(bool isVisible) {
    SafeSetActive(_highlight, isVisible);
}

void LocationPointer::SetIcon(std::string sprite) {
    if (_icon) _icon->SetSprite(std::move(sprite));
}

const std::string& LocationPointer::IconSprite() const {
    // Static, so the returned reference stays valid when there is no icon.
    static const std::string none;
    return _icon ? _icon->Sprite() : none;
}

std::span<const eng::UiRect> LocationPointer::KeepOutRects(float width, float height) {
    // The list is reused from frame to frame, and the returned span views it, so the span holds
    // only until the next call.
    _keepOutRects.clear();
    const eng::SceneObject* screen = Object().Parent();
    const eng::RectTransform* screenRect = screen ? screen->GetComponent<eng::RectTransform>() : nullptr;
    if (!screenRect || _keepOutAreas.empty()) return {};
    // The pointers' parent spans the screen: canvas units map onto pixels through it.
    const eng::UiRect canvas = screenRect->CanvasRect();
    const eng::Vector2 size = canvas.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return {};
    // Pixels per canvas unit: a 1600 pixel screen over an 800 unit canvas gives 2.
    const eng::Vector2 scale(width / size.x, height / size.y);
    // The arrow turns round the icon beyond its edge: the larger of the two keeps clear.
    eng::Vector2 half(0.0f);
    if (_pointerRectTransform) half = _pointerRectTransform->CanvasRect().Size() * 0.5f;
    if (_arrowRotationTransform) half = glm::max(half, _arrowRotationTransform->CanvasRect().Size() * 0.5f);
    for (const eng::RectTransform* area : _keepOutAreas) {
        // A hidden panel blocks nothing, and is checked anew on each call.
        if (!area || !area->Object().ActiveInHierarchy()) continue;
        const eng::UiRect rect = area->CanvasRect();
        if (rect.IsEmpty()) continue;
        // Growing the area by half the marker lets PlacePointer test a single point instead of a
        // rectangle. An area x of 100..200 with half 20, canvas start 0 and scale 2 becomes
        // 160..440.
        _keepOutRects.push_back({(rect.min - half - canvas.min) * scale, (rect.max + half - canvas.min) * scale});
    }
    return _keepOutRects;
}

void LocationPointer::SetFocus(bool focused) {
    if (!_icon) return;
    _icon->SetColor(focused ? _focusColor : _unfocusColor);
    _icon->Object().GetTransform().SetLocalScale(focused ? _inCenterScale : eng::Vector3(1.0f));
}

void LocationPointer::LateUpdateProcess(const eng::Camera& camera, const eng::SceneObject& cameraTransform,
                                        float borderSize) {
    const eng::UiTree* tree = GetWorld().FindService<eng::UiTree>();
    // Without a UI tree the default size stands in, so placement still has a screen to work with.
    const eng::Vector2 size = tree ? tree->ScreenSize() : eng::UiTree::DefaultScreenSize;
    LateUpdateProcess(camera, cameraTransform, size.x, size.y, borderSize);
}

void LocationPointer::LateUpdateProcess(const eng::Camera& camera, const eng::SceneObject& cameraTransform,
                                        float width, float height, float borderSize) {
    if (!_isVisible) return;
    const eng::SceneObject* target = _target.Get();
    if (!target) {
        Hide();
        return;
    }
    const eng::Vector2 screenSize(width, height);
    const eng::Transform& view = cameraTransform.GetTransform();
    const eng::Vector3 position = target->GetTransform().Position();
    PointerPlacementInput input;
    input.screen = camera.WorldToScreenPoint(position, screenSize);
    // The forward vector and the offset give a value whose sign tells front from behind;
    // PlacePointer uses only that sign.
    input.dot = glm::dot(view.Forward(), position - view.Position());
    input.local = view.InverseTransformPoint(position);
    input.width = width;
    input.height = height;
    input.border = borderSize;
    input.accurateMethodDistance = _accurateMethodDistance;
    input.accurateDeathZone = _accurateDeathZone;
    input.angleVector = _angleVector;
    input.inCenterHorizontalRestriction = _inCenterHorizontalRestriction;
    input.inCenterVerticalRestriction = _inCenterVerticalRestriction;
    // Must use the same width and height as the projection, since PlacePointer compares the two in
    // pixels.
    input.keepOut = KeepOutRects(width, height);
    _lastPlacement = PlacePointer(input);
    // With the option off, the arrow's enabled state is left alone.
    if (_arrowIcon && _hideArrowIfTargetVisible) _arrowIcon->SetEnabled(!_lastPlacement.isOnScreen);
    if (_pointerRectTransform) {
        // Placement as a screen fraction does not depend on the canvas scale: pixel 500 of 1000 is
        // 0.5.
        const eng::Vector3 viewport = eng::Camera::ScreenToViewportPoint(_lastPlacement.position, screenSize);
        _pointerRectTransform->PlaceAtViewportPoint(eng::Vector2(viewport.x, viewport.y));
    }
    if (_arrowRotationTransform) {
        // On screen the arrow goes back to zero rather than keeping its last angle.
        const float angle = _lastPlacement.isOnScreen || !_doRotation ? 0.0f : _lastPlacement.arrowAngle;
        _arrowRotationTransform->Object().GetTransform().SetLocalRotation(
            eng::Transform::FromEuler(eng::Vector3(0.0f, 0.0f, angle)));
    }
    SetFocus(_lastPlacement.isOnScreen && _lastPlacement.isFocused);
}

}  // namespace game
