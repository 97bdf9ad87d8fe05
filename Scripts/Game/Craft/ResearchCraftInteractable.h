#pragma once

#include <string>

#include "Scripts/Game/Interaction/InteractableObject.h"
#include "Scripts/Game/Mining/MiningSourceState.h"
#include "Scripts/Game/Scan/IScannableObject.h"

namespace game {

class CraftRecipe;
class CraftRecipesCollection;

// A research point: scanning it adds one research stage to its recipe, then it hides for good.
class ResearchCraftInteractable : public InteractableObject, public IScannableObject {
    ENG_COMPONENT("ResearchCraftInteractable")
    // The recipe's name in the recipe file; the craft system finds the recipe when it starts.
    std::string _scannableRecipe;
    const CraftRecipe* _recipe = nullptr;
    MiningSourceState _state = MiningSourceState::NotCollected;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const std::string& ScannableRecipeName() const { return _scannableRecipe; }
    const CraftRecipe* ScannableRecipe() const { return _recipe; }
    MiningSourceState State() const { return _state; }

    // False, with an error line, when the collection has no recipe of that name.
    bool ResolveRecipe(const CraftRecipesCollection& collection);
    void SetScannableRecipe(const CraftRecipe* recipe);
    // The point's object is shown exactly while it is not collected.
    void SetState(MiningSourceState state);

    InteractableUIType DefaultUIType() const override { return InteractableUIType::Scan; }
    void Interact() override;

    const std::string& ObjectName() const override;
    bool IsCustomScannable() const override { return true; }
    const ScannableObjectInfo* GetScannableObjectInfo() const override { return nullptr; }
    void ProcessCustomFinishScanningLogic() override;
};

}  // namespace game
