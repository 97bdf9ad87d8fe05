#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/ui/UiTypes.h"

namespace eng {
class Camera;
class Image;
class RectTransform;
class SceneObject;
}  // namespace eng

namespace game {

// Where a pointer goes for one target, in screen pixels: on the target while it is well inside the screen,
// else pinned to the border band with the arrow turned toward it.
struct PointerPlacementInput {
    eng::Vector3 screen{0.0f};  // the target in screen pixels, z its depth
    float dot = 0.0f;           // camera forward . (target - camera): positive in front
    eng::Vector3 local{0.0f};   // the target in the camera's local space
    float width = 0.0f;
    float height = 0.0f;
    float border = 0.0f;
    float accurateMethodDistance = 2000.0f;
    float accurateDeathZone = 400.0f;
    eng::Vector2 angleVector{1.0f, 0.0f};
    eng::Vector2 inCenterHorizontalRestriction{0.42f, 0.58f};
    eng::Vector2 inCenterVerticalRestriction{0.38f, 0.62f};
    // Screen rectangles (pixels) the pointer's centre stays out of: the display's meters and buttons, grown
    // by half the pointer so that none of it covers them.
    std::span<const eng::UiRect> keepOut;
};

struct PointerPlacement {
    bool isOnScreen = false;
    bool isFocused = false;
    eng::Vector3 position{0.0f};  // pixels, z the depth
    float arrowAngle = 0.0f;      // degrees, counter-clockwise from the angle vector
};

PointerPlacement PlacePointer(const PointerPlacementInput& input);

// A screen marker that follows a world target; placed once per frame by its owner.
class LocationPointer : public eng::Component {
    ENG_COMPONENT("LocationPointer")
    eng::RectTransform* _pointerRectTransform = nullptr;
    eng::RectTransform* _arrowRotationTransform = nullptr;
    eng::Image* _icon = nullptr;
    eng::Image* _arrowIcon = nullptr;
    eng::SceneObject* _highlight = nullptr;
    eng::Vector2 _angleVector{1.0f, 0.0f};
    bool _doRotation = false;
    bool _hideArrowIfTargetVisible = false;
    float _accurateMethodDistance = 2000.0f;
    float _accurateDeathZone = 400.0f;
    eng::Vector3 _inCenterScale{1.5f, 1.5f, 1.5f};
    eng::Vector2 _inCenterHorizontalRestriction{0.42f, 0.58f};
    eng::Vector2 _inCenterVerticalRestriction{0.38f, 0.62f};
    eng::Vector4 _focusColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Vector4 _unfocusColor{1.0f, 1.0f, 1.0f, 0.8f};
    // The display's meters and buttons; a hidden one takes no room.
    std::vector<eng::RectTransform*> _keepOutAreas;
    std::vector<eng::UiRect> _keepOutRects;
    // Weak: a target destroyed behind the pointer's back hides it instead of being read.
    eng::ObjectHandle _target;
    bool _isVisible = false;
    PointerPlacement _lastPlacement;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Null once the target is gone.
    eng::SceneObject* Target() const { return _target.Get(); }
    // Whether the pointer was shown for this object (alive or not).
    bool Follows(const eng::SceneObject* target) const { return _target.Refers(target); }
    const std::string& IconSprite() const;
    bool IsVisible() const { return _isVisible; }
    const PointerPlacement& LastPlacement() const { return _lastPlacement; }

    void Show(eng::SceneObject* target);
    void Hide();
    void SetHighlightVisibility(bool isVisible);
    void SetIcon(std::string sprite);
    // Screen size from the UI tree.
    void LateUpdateProcess(const eng::Camera& camera, const eng::SceneObject& cameraTransform, float borderSize);
    void LateUpdateProcess(const eng::Camera& camera, const eng::SceneObject& cameraTransform, float width,
                           float height, float borderSize);

private:
    void SetFocus(bool focused);
    std::span<const eng::UiRect> KeepOutRects(float width, float height);
};

}  // namespace game
