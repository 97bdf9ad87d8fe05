/*
 * Lets one world object be both what the player interacts with and what the scan system records.
 */
#pragma once

#include "Scripts/Game/Interaction/InteractableObject.h"
#include "Scripts/Game/Scan/IScannableObject.h"

namespace game {

// A world object whose scan adds its databank record.
class ScannableInteractable : public InteractableObject, public IScannableObject {
    ENG_COMPONENT("ScannableInteractable")
    ScannableObjectInfo* _scannableObject = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const ScannableObjectInfo* ScannableObject() const { return _scannableObject; }
    void SetScannableObject(ScannableObjectInfo* info) { _scannableObject = info; }

    InteractableUIType DefaultUIType() const override { return InteractableUIType::Scan; }
    void Interact() override;

    const std::string& ObjectName() const override;
    // Sends FinishScan down the record path, so it does not call the empty custom hook below.
    bool IsCustomScannable() const override { return false; }
    // May be null when no record was set; FinishScan then gets id -1 and logs an error instead of
    // adding an entry.
    const ScannableObjectInfo* GetScannableObjectInfo() const override { return _scannableObject; }
    void ProcessCustomFinishScanningLogic() override {}
};

}  // namespace game
