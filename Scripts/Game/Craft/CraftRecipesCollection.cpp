/*
 * Loads craft recipes and their groups from a JSON file and looks them up by id, pointer or name.
 * Text is first read into a temporary reader that gathers errors, and the collection takes the
 * result only when there are none, so a bad file leaves the recipes already held untouched. Ids
 * index a list directly, and the reverse map from recipe to id is built on the first lookup that
 * asks for it. Load goes through LoadFile to LoadText, which can also be called on their own.
 */
#include "Scripts/Game/Craft/CraftRecipesCollection.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "Scripts/Game/Craft/RecipeItemsJson.h"
#include "engine/content/ContentFaults.h"
#include "engine/content/ContentJson.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"

namespace game {

namespace {

using Json = eng::content::JsonValue;
using eng::content::ErrorList;
using eng::content::Path;
using eng::content::ReportUnknownKeys;
using eng::content::WholeNumber;

constexpr int SupportedFormat = 1;
// Far above any real count; keeps a typo from sizing the id list to billions.
constexpr std::int64_t MaxRecipeId = 100000;

// Both bounds are part of the accepted range, and the same numbers go into the error text, so the
// message cannot drift from the check.
bool ReadInt(const Json& value, std::string_view where, std::int64_t low, std::int64_t high,
             std::int64_t& out, ErrorList& errors) {
    return eng::content::ReadWholeNumber(value, where, low, high,
                                         fmt::format("expected a whole number from {} to {}", low, high), out,
                                         errors);
}

// A missing name and an empty or non-string one get different messages. On false, out is left as
// it was.
bool ReadName(const Json& object, std::string_view where, std::string& out, ErrorList& errors) {
    const Json* it = object.Find("name");
    if (!it) {
        errors.Add(Path(where, "name"), "missing");
        return false;
    }
    if (!it->IsString() || it->String().empty()) {
        errors.Add(Path(where, "name"), "expected a non-empty string");
        return false;
    }
    out = it->String();
    return true;
}

// Carries the id beside the recipe until Commit, because CraftRecipe itself has no id.
struct ParsedRecipe {
    int id = -1;
    std::unique_ptr<CraftRecipe> recipe;
};

// Checks the whole document and holds the result apart from the collection. Most errors do not
// stop the reading, so one run can report many of them; this relies on the caller not calling
// Commit after any error. Read must come before Commit, and a reader serves one document, since
// its maps are not cleared.
class RecipesReader {
public:
    RecipesReader(const eng::ItemRegistry& registry, ErrorList& errors)
        : _registry(registry), _errors(errors) {}

    void Read(const Json& root) {
        if (!root.IsObject()) return _errors.Add("text", "expected an object");
        ReportUnknownKeys(root, "file", {"format", "retiredIds", "recipes", "groups"}, _errors);
        const Json* format = root.Find("format");
        if (!format || WholeNumber(*format) != SupportedFormat)
            _errors.Add("format", fmt::format("expected {}", SupportedFormat));
        // Retired ids are read before the recipes, which are checked against them. Groups come
        // last because they refer to recipes by name. A missing "recipes" is an error, while
        // "retiredIds" and "groups" may be left out.
        if (const Json* retired = root.Find("retiredIds"); retired) ReadRetired(*retired);
        if (const Json* recipes = root.Find("recipes"); recipes)
            ReadRecipes(*recipes);
        else
            _errors.Add("recipes", "missing");
        CheckIdsWithoutGaps();
        if (const Json* groups = root.Find("groups"); groups) ReadGroups(*groups);
    }

    // Moves the result into the collection and leaves the reader's recipes empty. Clearing the
    // list destroys the recipes of an earlier load, so pointers to them must not be used after a
    // reload.
    void Commit(std::vector<std::unique_ptr<CraftRecipe>>& recipes, std::vector<const CraftRecipe*>& forIds,
                std::vector<CraftRecipesGroup>& groups) {
        recipes.clear();
        // One slot per id up to the highest. With recipes 0, 1 and 4 and retired ids 2 and 3, the
        // list has 5 slots, and slots 2 and 3 stay null. With no recipes, -1 + 1 gives an empty
        // list.
        forIds.assign(static_cast<std::size_t>(_highestId + 1), nullptr);
        for (ParsedRecipe& parsed : _recipes) {
            // The raw pointer is taken before the move below empties the owner. Moving a
            // unique_ptr does not move the recipe, so this pointer and those in the groups stay
            // valid.
            forIds[static_cast<std::size_t>(parsed.id)] = parsed.recipe.get();
            recipes.push_back(std::move(parsed.recipe));
        }
        groups = std::move(_groups);
    }

private:
    void ReadRetired(const Json& list) {
        if (!list.IsArray()) return _errors.Add("retiredIds", "expected an array of whole numbers");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string where = fmt::format("retiredIds[{}]", i);
            std::int64_t id = 0;
            if (!ReadInt(list[i], where, 0, MaxRecipeId, id, _errors)) continue;
            // The set's insert reports false for an id already present, which is how a repeat is
            // found.
            if (!_retired.insert(int(id)).second)
                _errors.Add(where, fmt::format("id {} is listed twice", id));
        }
    }

    std::optional<AmountItem> ReadAmountItem(const Json& node, const std::string& where) {
        return recipe_json::ReadAmountItem(node, where, _registry, _errors);
    }

    // Reads each recipe to its end even after a fault, with ok recording whether it may be kept.
    // Ids and names are noted as soon as they are valid, even if the recipe is later refused, so
    // that later checks do not report the same recipe again as a gap or an unknown name.
    void ReadRecipes(const Json& list) {
        if (!list.IsArray()) return _errors.Add("recipes", "expected an array of objects");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string where = fmt::format("recipes[{}]", i);
            const Json& node = list[i];
            if (!node.IsObject()) {
                _errors.Add(where, "expected an object");
                continue;
            }
            ReportUnknownKeys(node, where,
                              {"id", "name", "output", "ingredients", "researchable", "researchStages"},
                              _errors);
            bool ok = true;
            std::int64_t id = -1;
            if (const Json* it = node.Find("id"); !it) {
                _errors.Add(Path(where, "id"), "missing");
                ok = false;
            } else if (ReadInt(*it, Path(where, "id"), 0, MaxRecipeId, id, _errors)) {
                // The first place of each id is remembered so that a duplicate's message can point
                // to it. A duplicate does not replace that place.
                if (auto first = _idsAt.find(int(id)); first != _idsAt.end()) {
                    _errors.Add(Path(where, "id"),
                                fmt::format("duplicate id {} (first at {})", id, first->second));
                    ok = false;
                } else if (_retired.contains(int(id))) {
                    _errors.Add(Path(where, "id"),
                                fmt::format("id {} is retired and may not be used again", id));
                    ok = false;
                } else {
                    _idsAt[int(id)] = where;
                    // Only ids that are neither duplicate nor retired raise the highest id, which
                    // sets the size of the id list and the end of the gap check.
                    if (id > _highestId) _highestId = int(id);
                }
            } else {
                ok = false;
            }

            std::string name;
            if (ReadName(node, where, name, _errors)) {
                if (auto first = _namesAt.find(name); first != _namesAt.end()) {
                    _errors.Add(Path(where, "name"),
                                fmt::format("duplicate name '{}' (first at {})", name, first->second));
                    ok = false;
                } else {
                    _namesAt[name] = where;
                }
            } else {
                ok = false;
            }

            std::optional<AmountItem> output;
            if (const Json* it = node.Find("output"); !it) {
                _errors.Add(Path(where, "output"), "missing");
                ok = false;
            } else {
                output = ReadAmountItem(*it, Path(where, "output"));
                // The result is combined with ok, not assigned to it, so a good output cannot hide
                // an earlier fault.
                ok = output.has_value() && ok;
            }

            std::vector<AmountItem> ingredients;
            // The call stands on the left of && so that it runs, and reports its own faults, even
            // when ok is already false.
            ok = recipe_json::ReadIngredients(node, where, _registry, _errors, ingredients) && ok;

            bool researchable = false;
            if (const Json* it = node.Find("researchable"); it) {
                if (it->IsBool()) {
                    researchable = it->Bool();
                } else {
                    _errors.Add(Path(where, "researchable"), "expected true or false");
                    ok = false;
                }
            }
            // An absent "researchStages" counts as 0. That suits a recipe without research, but
            // one marked researchable is then refused by the check below.
            std::int64_t stages = 0;
            if (const Json* it = node.Find("researchStages"); it) {
                if (!ReadInt(*it, Path(where, "researchStages"), 0, 1000, stages, _errors)) ok = false;
            }
            // Without a stage to gain, a researchable recipe could never be crafted nor researched.
            if (ok && researchable && stages < 1) {
                _errors.Add(Path(where, "researchStages"), "a researchable recipe needs at least 1 stage");
                ok = false;
            }
            // Past this point the output has a value, so it can be dereferenced, and id and name
            // are known to be unique.
            if (!ok) continue;
            _recipes.push_back(
                {int(id), std::make_unique<CraftRecipe>(name, std::move(*output), std::move(ingredients),
                                                        researchable, int(stages))});
            // Groups find recipes through this map, which holds accepted recipes only; _namesAt
            // also holds the names of refused ones.
            _byName[name] = _recipes.back().recipe.get();
        }
    }

    // Demands that every id below the highest is either used or retired, so that a removed recipe
    // is recorded on purpose. With ids 0, 1 and 3, id 2 is reported unless it is retired. The
    // highest id needs no check, as a recipe set it.
    void CheckIdsWithoutGaps() {
        for (int id = 0; id < _highestId; ++id)
            if (!_idsAt.contains(id) && !_retired.contains(id))
                _errors.Add("recipes", fmt::format("no recipe has id {}: list it in retiredIds", id));
    }

    // Turns the recipe names of each group into pointers, in the order listed. A group with faults
    // may still be added, because the errors it reported keep the whole result from being
    // committed.
    void ReadGroups(const Json& list) {
        if (!list.IsArray()) return _errors.Add("groups", "expected an array of objects");
        // Group names have their own map, so a group may share its name with a recipe.
        std::map<std::string, std::string> namesAt;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string where = fmt::format("groups[{}]", i);
            const Json& node = list[i];
            if (!node.IsObject()) {
                _errors.Add(where, "expected an object");
                continue;
            }
            ReportUnknownKeys(node, where, {"name", "icon", "recipes"}, _errors);
            std::string name;
            if (ReadName(node, where, name, _errors)) {
                if (auto first = namesAt.find(name); first != namesAt.end())
                    _errors.Add(Path(where, "name"),
                                fmt::format("duplicate group '{}' (first at {})", name, first->second));
                else
                    namesAt[name] = where;
            }
            std::string icon;
            if (const Json* it = node.Find("icon"); it) {
                if (it->IsString())
                    icon = it->String();
                else
                    _errors.Add(Path(where, "icon"), "expected a sprite name");
            }
            std::vector<const CraftRecipe*> recipes;
            const Json* it = node.Find("recipes");
            if (!it || !it->IsArray()) {
                _errors.Add(Path(where, "recipes"), "expected an array of recipe names");
                continue;
            }
            // Made anew for each group: a recipe may appear in several groups, but only once in
            // each.
            std::set<std::string> seen;
            for (std::size_t n = 0; n < it->Size(); ++n) {
                const std::string at = fmt::format("{}.recipes[{}]", where, n);
                const Json& entry = (*it)[n];
                if (!entry.IsString()) {
                    _errors.Add(at, "expected a recipe name");
                    continue;
                }
                const std::string recipeName(entry.String());
                if (!seen.insert(recipeName).second) {
                    _errors.Add(at, fmt::format("recipe '{}' is listed twice", recipeName));
                    continue;
                }
                auto found = _byName.find(recipeName);
                if (found == _byName.end()) {
                    // A recipe rejected above was reported where it stands; only a name of nothing is new.
                    if (!_namesAt.contains(recipeName))
                        _errors.Add(at, fmt::format("no recipe '{}'", recipeName));
                    continue;
                }
                recipes.push_back(found->second);
            }
            _groups.emplace_back(name, icon, std::move(recipes));
        }
    }

    const eng::ItemRegistry& _registry;
    ErrorList& _errors;
    std::set<int> _retired;
    std::map<int, std::string> _idsAt;
    // Holds every distinct valid recipe name with its first place, including names of recipes that
    // were refused.
    std::map<std::string, std::string> _namesAt;
    std::map<std::string, const CraftRecipe*> _byName;
    std::vector<ParsedRecipe> _recipes;
    std::vector<CraftRecipesGroup> _groups;
    // Stays -1 until the first id is accepted, which makes the id list empty and the gap check do
    // nothing.
    int _highestId = -1;
};

}  // namespace

CraftRecipesCollection::CraftRecipesCollection() = default;
CraftRecipesCollection::~CraftRecipesCollection() = default;

void CraftRecipesCollection::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_recipesFile", _recipesFile);
}

// Reads the configured file once; after a success, further calls return at once. On failure the
// file is also reported to the ContentFaults service, whether its path could not be resolved or
// its content was refused.
bool CraftRecipesCollection::Load() {
    if (_isLoaded) return true;
    const auto& root = GetWorld().Service<eng::Localization>().ContentRoot();
    std::string why;
    const std::optional<std::filesystem::path> path = eng::content::ContentPath(root, _recipesFile, why);
    if (path && LoadFile(*path, GetWorld().Service<eng::ItemRegistry>())) return true;
    // LoadFile has already logged its own errors, so only an unresolved path is still to be logged
    // here.
    if (!path) {
        _errors.assign(1, fmt::format("{}: recipes file {}", root.string(), why));
        eng::Log::Error(_errors.back());
    }
    GetWorld().Service<eng::ContentFaults>().Report(_recipesFile);
    return false;
}

// Unlike Load, this does not look at _isLoaded, so each successful call replaces the recipes with
// those of the given file.
bool CraftRecipesCollection::LoadFile(const std::filesystem::path& path, const eng::ItemRegistry& registry) {
    const std::optional<std::string> text = eng::content::ReadContentFile(path, _errors);
    if (!text) {
        eng::Log::Error(_errors.back());
        return false;
    }
    return LoadText(*text, path.string(), registry);
}

// Parses, checks and then commits. Any error returns false before the commit, so recipes, groups
// and lookup maps stay as they were, while _errors holds the new faults. sourceName is handed to
// the error list; the text itself is never read from it.
bool CraftRecipesCollection::LoadText(std::string_view text, std::string_view sourceName,
                                      const eng::ItemRegistry& registry) {
    _errors.clear();
    // Writes into _errors, so it must be made after the clear, and the loop below logs what both
    // the parser and the reader found.
    ErrorList errors(sourceName, _errors);
    eng::content::JsonDocument document;
    eng::content::ParseContentText(text, document, errors);
    const Json& root = document.Root();
    RecipesReader reader(registry, errors);
    // A text that did not parse is not read further, since its root would only give misleading
    // errors.
    if (errors.Empty()) reader.Read(root);
    for (const std::string& line : _errors) eng::Log::Error(line);
    if (!errors.Empty()) return false;
    reader.Commit(_recipes, _recipesForIds, _groups);
    // The keys are addresses of recipes the commit has just destroyed, so the map is emptied and
    // marked for rebuilding.
    _idsByRecipes.clear();
    _isCached = false;
    _isLoaded = true;
    return true;
}

// Inverts the id list into a map from recipe to id. Null slots of retired ids are left out, so a
// null recipe never gets an id.
void CraftRecipesCollection::CacheIfNeed() {
    if (_isCached) return;
    _isCached = true;
    _idsByRecipes.clear();
    _idsByRecipes.reserve(_recipesForIds.size());
    for (std::size_t i = 0; i < _recipesForIds.size(); ++i)
        if (_recipesForIds[i]) _idsByRecipes.emplace(_recipesForIds[i], static_cast<int>(i));
}

// Finds the id by the recipe's address, not its name, so a copy of a recipe is not recognised.
// Null or unknown recipes are logged and give -1.
int CraftRecipesCollection::GetRecipeId(const CraftRecipe* recipe) {
    CacheIfNeed();
    if (auto it = _idsByRecipes.find(recipe); recipe && it != _idsByRecipes.end()) return it->second;
    eng::Log::Error(fmt::format("Recipe '{}' is not at present at collection total list.",
                                recipe ? recipe->Name() : std::string("null")));
    return -1;
}

// A negative id, one past the end and a retired one all end the same way: a log line and null. The
// range is tested before the list is indexed.
const CraftRecipe* CraftRecipesCollection::GetRecipeById(int recipeId) {
    CacheIfNeed();
    if (recipeId >= 0 && recipeId < static_cast<int>(_recipesForIds.size()) && _recipesForIds[recipeId])
        return _recipesForIds[recipeId];
    eng::Log::Error(fmt::format("GetRecipeById. Wrong recipeId: {}", recipeId));
    return nullptr;
}

// Goes through the list in id order. Unlike the lookup by id, a miss is not logged, so it can be
// used to ask whether a name exists.
const CraftRecipe* CraftRecipesCollection::FindRecipe(std::string_view name) const {
    for (const CraftRecipe* recipe : _recipesForIds)
        if (recipe && recipe->Name() == name) return recipe;
    return nullptr;
}

}  // namespace game
