#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

// Tags a world object for the radar: its collider lies on the radar's layer; the mark follows the cached
// transform (the object itself when the scene sets none) in its colour and icon.
class RadarTrackable : public eng::Component {
    ENG_COMPONENT("RadarTrackable")
    eng::SceneObject* _cachedTransform = nullptr;
    eng::Vector4 _radarMarkColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string _radarMarkIcon;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const eng::SceneObject& CachedTransform() const {
        return _cachedTransform ? *_cachedTransform : Object();
    }
    eng::Vector4 RadarMarkColor() const { return _radarMarkColor; }
    const std::string& RadarMarkIcon() const { return _radarMarkIcon; }
    void SetRadarMark(eng::Vector4 color, std::string icon) {
        _radarMarkColor = color;
        _radarMarkIcon = std::move(icon);
    }
    void SetCachedTransform(eng::SceneObject* transform) { _cachedTransform = transform; }
};

}  // namespace game
