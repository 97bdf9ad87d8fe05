/*
 * Starts a scan of a world object when the player interacts with it.
 */
#include "Scripts/Game/Scan/ScannableInteractable.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/Scan/ScannableObjectInfo.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace game {

void ScannableInteractable::VisitFields(eng::FieldVisitor& visitor) {
    InteractableObject::VisitFields(visitor);
    visitor.Field("_scannableObject", _scannableObject);
}

void ScannableInteractable::Interact() {
    Game* game = Game::Instance();
    // Passed in two roles: as the scannable whose record is added, and as the interactable that
    // must stay present for the scan to go on.
    if (game && game->GetScanSystem()) game->GetScanSystem()->StartScan(this, this);
}

const std::string& ScannableInteractable::ObjectName() const {
    return Object().Name();
}

}  // namespace game
