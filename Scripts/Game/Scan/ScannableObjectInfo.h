#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

// One databank record. Its id is its place in the collection of all records, disabled ones included.
class ScannableObjectInfo : public eng::Component {
    ENG_COMPONENT("ScannableObjectInfo")
    bool _isEnabled = true;
    std::string _icon;
    std::string _nameLocalizationKey;
    std::string _descriptionLocalizationKey;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    bool IsEnabled() const { return _isEnabled; }
    const std::string& Icon() const { return _icon; }
    const std::string& NameLocalizationKey() const { return _nameLocalizationKey; }
    const std::string& DescriptionLocalizationKey() const { return _descriptionLocalizationKey; }

    void SetEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    void SetKeys(std::string nameKey, std::string descriptionKey) {
        _nameLocalizationKey = std::move(nameKey);
        _descriptionLocalizationKey = std::move(descriptionKey);
    }
};

// Every databank record in id order. Records are only ever added at the end, since saves hold the ids.
class ScannableObjectsCollection : public eng::Component {
    ENG_COMPONENT("ScannableObjectsCollection")
    std::vector<ScannableObjectInfo*> _objectInfos;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const std::vector<ScannableObjectInfo*>& ObjectInfos() const { return _objectInfos; }
    void SetObjectInfos(std::vector<ScannableObjectInfo*> objectInfos) {
        _objectInfos = std::move(objectInfos);
    }
    // The record's place in the list; -1 for a record that is not in it, and for none (with an error line).
    int GetScannableObjectId(const ScannableObjectInfo* target) const;
};

}  // namespace game
