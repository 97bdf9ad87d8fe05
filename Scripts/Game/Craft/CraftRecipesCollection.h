#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Scripts/Game/Craft/CraftRecipe.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemRegistry;
}

namespace game {

// Every recipe of the game and the craft window's groups, read from a recipe file under content/:
//
//   { "format": 1, "retiredIds": [3],
//     "recipes": [ { "id": 0, "name": "Bandage", "output": { "item": "Bandage", "amount": 1 },
//                    "ingredients": [ { "item": "CoralFragment", "amount": 2 } ],
//                    "researchable": true, "researchStages": 2 } ],
//     "groups": [ { "name": "Survival", "icon": "Icons/Craft/Survival", "recipes": [ "Bandage" ] } ] }
//
// A recipe's id is what saves hold, so ids are explicit and never reused: every id below the highest one is
// a recipe or listed in "retiredIds". A file with any fault (a duplicate or retired id, a duplicate name, an
// item the registry lacks, a group naming no recipe) is rejected whole with one line per fault naming the
// file and the field, and the collection stays as it was.
class CraftRecipesCollection : public eng::Component {
    ENG_COMPONENT("CraftRecipesCollection")
    std::string _recipesFile = "craft/Recipes.json";
    std::vector<CraftRecipesGroup> _groups;
    // Indexed by id; a retired id holds none.
    std::vector<const CraftRecipe*> _recipesForIds;
    std::unordered_map<const CraftRecipe*, int> _idsByRecipes;
    bool _isCached = false;
    std::vector<std::unique_ptr<CraftRecipe>> _recipes;
    bool _isLoaded = false;
    std::vector<std::string> _errors;

public:
    CraftRecipesCollection();
    ~CraftRecipesCollection() override;

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Reads the recipe file from the content folder once; the item database must be loaded first.
    bool Load();
    bool LoadFile(const std::filesystem::path& path, const eng::ItemRegistry& registry);
    bool LoadText(std::string_view text, std::string_view sourceName, const eng::ItemRegistry& registry);
    bool IsLoaded() const { return _isLoaded; }
    const std::vector<std::string>& Errors() const { return _errors; }

    const std::vector<CraftRecipesGroup>& Groups() const { return _groups; }
    const std::vector<const CraftRecipe*>& RecipesForIds() const { return _recipesForIds; }

    // -1, with an error line, for a recipe that is not in the list.
    int GetRecipeId(const CraftRecipe* recipe);
    // None, with an error line, for an id outside the list or a retired one.
    const CraftRecipe* GetRecipeById(int recipeId);
    // By the recipe's name, for the scene's research points; none when there is no such recipe.
    const CraftRecipe* FindRecipe(std::string_view name) const;

private:
    void CacheIfNeed();
};

}  // namespace game
