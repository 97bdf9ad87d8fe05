/*
 * Draws the radar disk each frame from the trackables the radar system has collected. The view
 * turns the disk against the camera, converts each trackable's position into camera space, and
 * hands the result to a mark taken from a pool that grows on demand. Marks are matched to
 * trackables by order, not identity, so one mark may stand for different objects from frame to
 * frame, and its content is set again each time it is shown. Init must have supplied the radar
 * system, or the update does nothing.
 */
#include "Scripts/Game/Radar/RadarView.h"

#include <cmath>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/Radar/RadarTrackable.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "engine/content/FieldVisitor.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {

// Degrees in [0, 360).
float Normalized(float degrees) {
    // fmod keeps the sign of its input, so negative angles need one more turn: -30 stays -30 and
    // becomes 330, while 725 becomes 5.
    float result = std::fmod(degrees, 360.0f);
    if (result < 0.0f) result += 360.0f;
    return result;
}

}  // namespace

void RadarMarkView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_foot", _foot);
    visitor.Field("_leg", _leg);
    visitor.Field("_images", _images);
}

void RadarMarkView::SetContent(const std::string& icon, eng::Vector4 color) {
    if (_iconSprite != icon) _iconSprite = icon;
    for (eng::MeshRenderer* image : _images) {
        if (!image) continue;
        // The trackable supplies red, green and blue; each image keeps its own alpha, so
        // translucent parts stay translucent.
        const eng::Vector4 own = image->Color();
        image->SetColor(eng::Vector4(color.r, color.g, color.b, own.a));
    }
}

void RadarMarkView::SetVisibility(bool isVisible) {
    SafeSetActive(&Object(), isVisible);
}

bool RadarMarkView::IsShown() const {
    return Object().ActiveSelf();
}

// The foot and leg are placed relative to the mark, so they undo its height to reach the disk
// plane. At y = 30 the foot sits at -30 and the leg is centred at -15 with length 30; at y = -20
// they sit at 20 and 10 with length 20, which is why the size takes the absolute value.
void RadarMarkView::SetLocalPosition(eng::Vector3 position) {
    Object().GetTransform().SetLocalPosition(position);
    if (_foot) _foot->GetTransform().SetLocalPosition(eng::Vector3(0.0f, -position.y, 0.0f));
    if (_leg) {
        _leg->Object().GetTransform().SetLocalPosition(eng::Vector3(0.0f, -position.y / 2.0f, 0.0f));
        const eng::Vector3 size = _leg->Size();
        _leg->SetSize(eng::Vector3(size.x, std::abs(position.y), size.z));
    }
}

void RadarView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_markViewsRoot", _markViewsRoot);
    visitor.Field("_diskTransform", _diskTransform);
    visitor.Field("_radarMarkViewTemplate", _radarMarkViewTemplate);
    visitor.Field("_equatorRadius", _equatorRadius);
    visitor.Field("_scaleExponent", _scaleExponent);
    visitor.Field("_currentZoom", _currentZoom);
}

eng::Vector3 RadarView::MarkPosition(eng::Vector3 rel, float displayRange, float equatorRadius,
                                     float scaleExponent) {
    // Keeps the direction and remaps the distance. With range 100, radius 90 and distance 25,
    // exponent 1 gives 22.5 and exponent 2 gives 90 * (1 - 0.75^2) = 39.375, so a larger exponent
    // spreads out near objects. The distance must not exceed the range: beyond it the base of pow
    // is negative, which yields NaN for a fractional exponent. LateUpdateProcess hides such marks
    // before calling this.
    const float d = glm::length(rel);
    // An object at the camera has no direction; the zero vector puts its mark at the centre and
    // avoids dividing by zero.
    const eng::Vector3 u = d <= 1e-5f ? eng::Vector3(0.0f) : rel / d;
    const float fraction = displayRange > 0.0f ? d / displayRange : 1.0f;
    return u * equatorRadius * (1.0f - std::pow(1.0f - fraction, scaleExponent));
}

RadarMarkView* RadarView::MarkAt(int index) {
    // Creates marks until the index exists and keeps them for reuse. Null means there is no
    // template or the copy failed, and callers must check for it.
    while (static_cast<int>(_radarMarkViews.size()) <= index) {
        if (!_radarMarkViewTemplate) return nullptr;
        RadarMarkView* mark = MakeViewFromTemplate(*_radarMarkViewTemplate, _markViewsRoot);
        if (!mark) return nullptr;
        eng::Transform& transform = mark->Object().GetTransform();
        // Scale and rotation are reset so that the positions set later count in the root's own
        // units and axes.
        transform.SetLocalScale(eng::Vector3(1.0f));
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        mark->Object().SetName("Mark" + std::to_string(_radarMarkViews.size()));
        _radarMarkViews.push_back(mark);
    }
    return _radarMarkViews[static_cast<std::size_t>(index)];
}

void RadarView::LateUpdateProcess(const UnderWaterPlayerCharacter& playerCharacter) {
    if (const eng::SceneObject* camera = playerCharacter.CachedCameraTransform()) LateUpdateProcess(*camera);
}

void RadarView::LateUpdateProcess(const eng::SceneObject& cameraTransform) {
    if (!_radarSystem) return;
    // Worked out anew on each call, so a changed range parameter takes effect at once. Zoom 0.5
    // with range 100 shows objects up to 50 away.
    _radarDisplayRange = _currentZoom * _radarSystem->RadarRange();
    const eng::Transform& camera = cameraTransform.GetTransform();
    if (_diskTransform) {
        eng::Transform& disk = _diskTransform->GetTransform();
        const eng::Vector3 cameraEuler = eng::Transform::ToEuler(camera.Rotation());
        const eng::Vector3 diskEuler = eng::Transform::ToEuler(disk.LocalRotation());
        // The disk keeps its own x and z angles and takes the negated camera heading: a camera at
        // 30 degrees gives -30, which holds the disk's heading steady as the camera turns.
        disk.SetLocalRotation(eng::Transform::FromEuler(
            eng::Vector3(Normalized(diskEuler.x), -Normalized(cameraEuler.y), Normalized(diskEuler.z))));
    }
    const int old = _lastMarkUsedIndex;
    _lastMarkUsedIndex = -1;
    for (const auto& handle : _radarSystem->CurrentTrackables()) {
        const RadarTrackable* trackable = handle.Get();
        // A lost trackable uses up no mark, so the marks in use stay contiguous from index 0.
        if (!trackable) continue;
        const eng::Vector3 rel =
            camera.InverseTransformPoint(trackable->CachedTransform().GetTransform().Position());
        RadarMarkView* mark = MarkAt(_lastMarkUsedIndex + 1);
        if (!mark) break;
        // Counts out-of-range trackables too: they hold a mark, though a hidden one.
        ++_lastMarkUsedIndex;
        const bool visible = glm::length(rel) <= _radarDisplayRange;
        mark->SetVisibility(visible);
        if (!visible) continue;
        mark->SetContent(trackable->RadarMarkIcon(), trackable->RadarMarkColor());
        mark->SetLocalPosition(MarkPosition(rel, _radarDisplayRange, _equatorRadius, _scaleExponent));
    }
    // Hides marks used last time but not now. If old is 4 and the last index is now 2, marks 3 and
    // 4 are hidden.
    for (int i = _lastMarkUsedIndex + 1; i <= old && i < static_cast<int>(_radarMarkViews.size()); ++i)
        _radarMarkViews[static_cast<std::size_t>(i)]->SetVisibility(false);
}

}  // namespace game
