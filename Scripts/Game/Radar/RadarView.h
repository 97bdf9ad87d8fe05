#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class MeshRenderer;
class SceneObject;
}  // namespace eng

namespace game {

class RadarSystem;
class UnderWaterPlayerCharacter;

// One mark on the radar disk: a head in the trackable's colour and a stem down to the disk plane.
class RadarMarkView : public eng::Component {
    ENG_COMPONENT("RadarMarkView")
    // The head; the icon is kept by name and the head takes its colour.
    eng::MeshRenderer* _icon = nullptr;
    eng::SceneObject* _foot = nullptr;
    eng::MeshRenderer* _leg = nullptr;
    std::vector<eng::MeshRenderer*> _images;
    std::string _iconSprite;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    virtual void SetContent(const std::string& icon, eng::Vector4 color);
    virtual void SetVisibility(bool isVisible);
    virtual void SetLocalPosition(eng::Vector3 position);

    const std::string& IconSprite() const { return _iconSprite; }
    bool IsShown() const;
};

// The radar disk the diver carries: it turns against the camera's heading and places one mark per collected
// trackable by its place relative to the camera, scaled into the disk's radius.
class RadarView : public eng::Component {
    ENG_COMPONENT("RadarView")
    eng::SceneObject* _markViewsRoot = nullptr;
    eng::SceneObject* _diskTransform = nullptr;
    RadarMarkView* _radarMarkViewTemplate = nullptr;
    float _equatorRadius = 90.0f;
    float _scaleExponent = 1.0f;
    float _currentZoom = 1.0f;
    std::vector<RadarMarkView*> _radarMarkViews;
    RadarSystem* _radarSystem = nullptr;
    float _radarDisplayRange = 0.0f;
    int _lastMarkUsedIndex = -1;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(RadarSystem& radarSystem) { _radarSystem = &radarSystem; }
    void LateUpdateProcess(const UnderWaterPlayerCharacter& playerCharacter);
    // The same from a camera transform, for tests.
    void LateUpdateProcess(const eng::SceneObject& cameraTransform);

    // Where a trackable `rel` from the camera lands on the disk: the equator at the display range.
    static eng::Vector3 MarkPosition(eng::Vector3 rel, float displayRange, float equatorRadius,
                                     float scaleExponent);

    float EquatorRadius() const { return _equatorRadius; }
    float RadarDisplayRange() const { return _radarDisplayRange; }
    int LastMarkUsedIndex() const { return _lastMarkUsedIndex; }
    const std::vector<RadarMarkView*>& MarkViews() const { return _radarMarkViews; }
    eng::SceneObject* DiskTransform() const { return _diskTransform; }

private:
    RadarMarkView* MarkAt(int index);
};

}  // namespace game
