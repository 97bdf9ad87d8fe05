#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class Button;
class ItemDefinition;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class CraftGroupToggle;
class CraftIngredientView;
class CraftRecipe;
class CraftRecipeView;
class CraftRecipesGroup;
class CraftSystem;
class FullItemDescription;
class Game;
class PlayerInventory;

// The craft tab: the recipe groups as toggles and, for the open group, the recipes that can be crafted, with
// the selected one's ingredients, output, description and craft button. It keeps the open group and the
// selection while the window is closed.
class CraftWidget : public eng::Component {
    ENG_COMPONENT("CraftWidget")
    std::vector<CraftGroupToggle*> _groupToggles;
    std::vector<CraftRecipeView*> _recipeViews;
    std::vector<CraftIngredientView*> _ingredientViews;
    CraftIngredientView* _outputItemView = nullptr;
    FullItemDescription* _itemDescription = nullptr;
    eng::Button* _craftButton = nullptr;
    eng::AudioClip* _craftSound = nullptr;
    eng::SceneObject* _craftButtonHighlighting = nullptr;

    std::vector<const CraftRecipe*> _activeGroupRecipes;
    const CraftRecipesGroup* _activeGroup = nullptr;
    const CraftRecipe* _activeRecipe = nullptr;
    int _activeTabIndex = 0;
    AudioSystem* _audioSystem = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    CraftSystem* _craftSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const CraftRecipesGroup* ActiveGroup() const { return _activeGroup; }
    const CraftRecipe* ActiveRecipe() const { return _activeRecipe; }
    int ActiveTabIndex() const { return _activeTabIndex; }
    const std::vector<const CraftRecipe*>& ActiveGroupRecipes() const { return _activeGroupRecipes; }
    const std::vector<CraftRecipeView*>& RecipeViews() const { return _recipeViews; }
    const std::vector<CraftIngredientView*>& IngredientViews() const { return _ingredientViews; }
    const std::vector<CraftGroupToggle*>& GroupToggles() const { return _groupToggles; }
    CraftIngredientView* OutputItemView() const { return _outputItemView; }
    FullItemDescription* ItemDescription() const { return _itemDescription; }
    eng::Button* CraftButton() const { return _craftButton; }

    void Init(Game& game);
    void Init(CraftSystem* craftSystem, PlayerInventory* playerInventory, AudioSystem* audioSystem);
    // Opens the group last opened again, re-reading what is available and held.
    void Prepare();
    void OnGroupToggleClicked(int index);
    void SelectRecipe(const CraftRecipe* recipe);
    void OnIngredientClicked(const eng::ItemDefinition* item);
    void CraftButtonClicked();

    // For the tutorial that teaches crafting.
    CraftRecipeView* GetRecipeViewForItem(const eng::ItemDefinition* item) const;
    eng::SceneObject* ShowTutorialHighlightingForRecipeGroupToggle(const eng::ItemDefinition* item) const;
    eng::SceneObject* ShowCraftButtonHighlighting();
    void HideTutorialHighlightings(const eng::SceneObject* exceptObject);

private:
    const std::vector<CraftRecipesGroup>* Groups() const;
    void BindGroupToggles();
    void RefreshToggles();
    void RefreshRecipeViews();
    void ShowNoRecipe();
    void PlayClickSound();
};

}  // namespace game
