/*
 * Binds a trackable's followed transform, mark colour and mark icon to named fields for the
 * content visitor.
 */
#include "Scripts/Game/Radar/RadarTrackable.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void RadarTrackable::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_cachedTransform", _cachedTransform);
    visitor.Field("_radarMarkColor", _radarMarkColor);
    visitor.Field("_radarMarkIcon", _radarMarkIcon);
}

}  // namespace game
