/*
 * Links a point in the scene to a recipe and to the scan flow. Interact starts a scan, and the
 * finishing hook passes the point to the craft system, which sets its state back through SetState.
 */
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Craft/CraftRecipe.h"
#include "Scripts/Game/Craft/CraftRecipesCollection.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void ResearchCraftInteractable::VisitFields(eng::FieldVisitor& visitor) {
    InteractableObject::VisitFields(visitor);
    visitor.Field("_scannableRecipe", _scannableRecipe);
}

bool ResearchCraftInteractable::ResolveRecipe(const CraftRecipesCollection& collection) {
    // The pointer belongs to the collection, so the collection must outlive this point. A failed
    // lookup also clears any recipe set earlier.
    _recipe = collection.FindRecipe(_scannableRecipe);
    if (!_recipe)
        eng::Log::Error(fmt::format("ResearchCraftInteractable '{}' names no recipe '{}'", Object().Name(),
                                    _scannableRecipe));
    return _recipe != nullptr;
}

// Keeps the name in step with the pointer; null clears both.
void ResearchCraftInteractable::SetScannableRecipe(const CraftRecipe* recipe) {
    _recipe = recipe;
    _scannableRecipe = recipe ? recipe->Name() : std::string();
}

void ResearchCraftInteractable::SetState(MiningSourceState state) {
    _state = state;
    SafeSetActive(&Object(), state == MiningSourceState::NotCollected);
}

void ResearchCraftInteractable::Interact() {
    Game* game = Game::Instance();
    if (game && game->GetScanSystem()) game->GetScanSystem()->StartScan(this, this);
}

const std::string& ResearchCraftInteractable::ObjectName() const {
    return Object().Name();
}

void ResearchCraftInteractable::ProcessCustomFinishScanningLogic() {
    Game* game = Game::Instance();
    // FinishResearching marks a listed point as collected, so this object is already inactive when
    // the call returns.
    if (game && game->GetCraftSystem()) game->GetCraftSystem()->FinishResearching(this);
}

}  // namespace game
