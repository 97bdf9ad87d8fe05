/*
 * Exposes the fields of databank records and their collection to the visitor, and turns a record
 * into its id.
 */
#include "Scripts/Game/Scan/ScannableObjectInfo.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void ScannableObjectInfo::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_isEnabled", _isEnabled);
    visitor.Field("_icon", _icon);
    visitor.Field("_nameLocalizationKey", _nameLocalizationKey);
    visitor.Field("_descriptionLocalizationKey", _descriptionLocalizationKey);
}

void ScannableObjectsCollection::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_objectInfos", _objectInfos);
}

int ScannableObjectsCollection::GetScannableObjectId(const ScannableObjectInfo* target) const {
    if (!target) {
        eng::Log::Error("ScannableObjectsCollection. GetObjectId. target is null");
        return -1;
    }
    // Records are matched by address, and the third entry has id 2. Saves hold these positions, so
    // reordering the collection changes which records they mean.
    for (std::size_t i = 0; i < _objectInfos.size(); ++i)
        if (_objectInfos[i] == target) return static_cast<int>(i);
    return -1;
}

}  // namespace game
