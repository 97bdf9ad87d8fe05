#pragma once

#include <string>

namespace game {

class ScannableObjectInfo;

// What a timed scan needs of its object. Ordinary objects record their databank entry when the scan
// succeeds; custom ones run their own logic instead.
class IScannableObject {
public:
    virtual ~IScannableObject() = default;
    // For log lines.
    virtual const std::string& ObjectName() const = 0;
    virtual bool IsCustomScannable() const = 0;
    // The record, or none for a custom scannable.
    virtual const ScannableObjectInfo* GetScannableObjectInfo() const = 0;
    virtual void ProcessCustomFinishScanningLogic() = 0;
};

}  // namespace game
