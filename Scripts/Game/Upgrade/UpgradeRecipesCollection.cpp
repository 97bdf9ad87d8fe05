/*
 * Turns an upgrade file into recipes and groups, all or nothing, and finds the recipe that starts
 * from a given item. Load locates and reads the file, and LoadText parses it, lets a reader build
 * its own lists while it gathers faults, and takes those lists over only when there are none. The
 * collection owns the recipes, while the groups and the index by origin item hold plain pointers
 * to them, so all three have to change together. The index is built at the first lookup that needs
 * it.
 */
#include "Scripts/Game/Upgrade/UpgradeRecipesCollection.h"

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

// A file with another format number is rejected, even if the rest of it reads without a fault.
constexpr int SupportedFormat = 1;

// Reads one document into lists of its own, so a faulty file never touches the collection. After a
// fault it goes on where it can, which lets one run report many faults. Its maps are not reset
// between reads, so each document needs a new reader.
class UpgradesReader {
public:
    UpgradesReader(const eng::ItemRegistry& registry, ErrorList& errors) : _registry(registry), _errors(errors) {}

    void Read(const Json& root) {
        if (!root.IsObject()) return _errors.Add("text", "expected an object");
        ReportUnknownKeys(root, "file", {"format", "recipes", "groups"}, _errors);
        const Json* format = root.Find("format");
        // A missing number counts as a wrong one. Reading goes on, so faults in recipes and groups
        // show up in the same run.
        if (!format || WholeNumber(*format) != SupportedFormat)
            _errors.Add("format", fmt::format("expected {}", SupportedFormat));
        // Recipes are read before groups, whatever their order in the file, because groups resolve
        // names through the map that ReadRecipes fills.
        if (const Json* recipes = root.Find("recipes"); recipes)
            ReadRecipes(*recipes);
        else
            _errors.Add("recipes", "missing");
        if (const Json* groups = root.Find("groups"); groups)
            ReadGroups(*groups);
        else
            _errors.Add("groups", "missing");
    }

    // Moving the vectors leaves the recipe objects where they are on the heap, so the pointers
    // inside the groups stay valid. The reader gives its lists away, so this is called once, and
    // only when no fault was found.
    void Commit(std::vector<std::unique_ptr<UpgradeRecipe>>& recipes, std::vector<UpgradeRecipesGroup>& groups) {
        recipes = std::move(_recipes);
        groups = std::move(_groups);
    }

private:
    const eng::ItemDefinition* ReadItem(const Json& node, const std::string& where) {
        return recipe_json::ReadItem(node, where, _registry, _errors);
    }
    std::optional<AmountItem> ReadAmountItem(const Json& node, const std::string& where) {
        return recipe_json::ReadAmountItem(node, where, _registry, _errors);
    }

    void ReadRecipes(const Json& list) {
        if (!list.IsArray()) return _errors.Add("recipes", "expected an array of objects");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string where = fmt::format("recipes[{}]", i);
            const Json& node = list[i];
            if (!node.IsObject()) {
                _errors.Add(where, "expected an object");
                continue;
            }
            ReportUnknownKeys(node, where, {"name", "origin", "output", "ingredients"}, _errors);
            // Turns false at any fault in this entry. The remaining fields are still read for
            // their own faults, but no recipe is built.
            bool ok = true;
            std::string name;
            const Json* nameIt = node.Find("name");
            if (!nameIt || !nameIt->IsString() || nameIt->String().empty()) {
                _errors.Add(Path(where, "name"), "expected a non-empty string");
                ok = false;
            } else {
                name = nameIt->String();
                // The first holder keeps the name. If recipes[0] and recipes[3] share one, the
                // fault is reported at recipes[3] and points back to recipes[0].
                if (auto first = _namesAt.find(name); first != _namesAt.end()) {
                    _errors.Add(Path(where, "name"),
                                fmt::format("duplicate name '{}' (first at {})", name, first->second));
                    ok = false;
                } else {
                    // Noted even if this entry fails later, so that ReadGroups can tell a faulty
                    // recipe from one that does not exist.
                    _namesAt[name] = where;
                }
            }
            const eng::ItemDefinition* origin = nullptr;
            if (const Json* it = node.Find("origin"); !it) {
                _errors.Add(Path(where, "origin"), "missing");
                ok = false;
            } else if ((origin = ReadItem(*it, Path(where, "origin"))) != nullptr) {
                // At most one recipe may start from an item; this is what lets a lookup by origin
                // have a single answer.
                if (auto first = _originsAt.find(origin); first != _originsAt.end()) {
                    _errors.Add(Path(where, "origin"), fmt::format("item '{}' already has an upgrade (at {})",
                                                                   origin->Name(), first->second));
                    ok = false;
                } else {
                    _originsAt[origin] = where;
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
                if (!output) ok = false;
            }
            // An item that upgrades into itself would be upgraded for ever.
            if (output && origin && output->ItemDefinition() == origin) {
                _errors.Add(Path(where, "output"), "the output is the origin item itself");
                ok = false;
            }
            std::vector<AmountItem> ingredients;
            // The call stands left of the && so that it runs, and reports its faults, even when ok
            // is already false.
            ok = recipe_json::ReadIngredients(node, where, _registry, _errors, ingredients) && ok;
            if (!ok) continue;
            // Reaching this line means both origin and output were read, so both can be
            // dereferenced.
            _recipes.push_back(std::make_unique<UpgradeRecipe>(name, *origin, std::move(*output), std::move(ingredients)));
            // The pointer is to the recipe on the heap, so it stays valid when the vector grows.
            _byName[name] = _recipes.back().get();
        }
    }

    void ReadGroups(const Json& list) {
        if (!list.IsArray()) return _errors.Add("groups", "expected an array of objects");
        // Shared by all groups, so a recipe listed twice is a fault whether the second place is in
        // the same group or another.
        std::map<std::string, std::string> listedAt;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string where = fmt::format("groups[{}]", i);
            const Json& node = list[i];
            if (!node.IsObject()) {
                _errors.Add(where, "expected an object");
                continue;
            }
            ReportUnknownKeys(node, where, {"name", "recipes"}, _errors);
            std::string name;
            // An empty group name is accepted, unlike an empty recipe name. Without a name the
            // group's recipes are still checked.
            if (const Json* it = node.Find("name"); it && it->IsString())
                name = it->String();
            else
                _errors.Add(Path(where, "name"), "expected a string");
            const Json* it = node.Find("recipes");
            if (!it || !it->IsArray()) {
                _errors.Add(Path(where, "recipes"), "expected an array of recipe names");
                continue;
            }
            std::vector<const UpgradeRecipe*> recipes;
            for (std::size_t n = 0; n < it->Size(); ++n) {
                const std::string at = fmt::format("{}.recipes[{}]", where, n);
                const Json& entry = (*it)[n];
                if (!entry.IsString()) {
                    _errors.Add(at, "expected a recipe name");
                    continue;
                }
                const std::string recipeName(entry.String());
                if (auto first = listedAt.find(recipeName); first != listedAt.end()) {
                    _errors.Add(at, fmt::format("recipe '{}' is listed already (at {})", recipeName, first->second));
                    continue;
                }
                // Noted before the name is looked up, so an unknown recipe listed twice gives one
                // line for the unknown name and one for the repeat.
                listedAt[recipeName] = at;
                auto found = _byName.find(recipeName);
                if (found == _byName.end()) {
                    // A name that was seen but has no recipe belongs to an entry already reported
                    // as faulty, so it gets no second line here.
                    if (!_namesAt.contains(recipeName)) _errors.Add(at, fmt::format("no recipe '{}'", recipeName));
                    continue;
                }
                recipes.push_back(found->second);
            }
            // A group with faulty entries is still stored, but the faults keep it from being
            // committed.
            _groups.emplace_back(name, std::move(recipes));
        }
        // A recipe in no group could never be offered.
        for (const auto& [recipeName, at] : _namesAt)
            if (_byName.contains(recipeName) && !listedAt.contains(recipeName))
                _errors.Add(at, fmt::format("recipe '{}' is in no group", recipeName));
    }

    const eng::ItemRegistry& _registry;
    ErrorList& _errors;
    // Where each name was first seen, including names of recipes that were then rejected.
    std::map<std::string, std::string> _namesAt;
    std::map<const eng::ItemDefinition*, std::string> _originsAt;
    // Only the recipes that were built. A name in _namesAt but not here marks a faulty recipe.
    std::map<std::string, const UpgradeRecipe*> _byName;
    std::vector<std::unique_ptr<UpgradeRecipe>> _recipes;
    std::vector<UpgradeRecipesGroup> _groups;
};

}  // namespace

UpgradeRecipesCollection::UpgradeRecipesCollection() = default;
UpgradeRecipesCollection::~UpgradeRecipesCollection() = default;

void UpgradeRecipesCollection::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_recipesFile", _recipesFile);
}

// After a success further calls return at once. A failure leaves the loaded flag unset, so the
// next call tries again.
bool UpgradeRecipesCollection::Load() {
    if (_isLoaded) return true;
    const auto& root = GetWorld().Service<eng::Localization>().ContentRoot();
    std::string why;
    const std::optional<std::filesystem::path> path = eng::content::ContentPath(root, _recipesFile, why);
    if (path) {
        // A failed read leaves its message as the last line of the error list, and that line is
        // logged below.
        if (const std::optional<std::string> text = eng::content::ReadContentFile(*path, _errors)) {
            // LoadText logs its own faults, so a failure here only goes on to the report at the
            // end.
            if (LoadText(*text, path->string(), GetWorld().Service<eng::ItemRegistry>())) return true;
        } else {
            eng::Log::Error(_errors.back());
        }
    } else {
        // Replaces the whole list, so lines from an earlier attempt do not remain.
        _errors.assign(1, fmt::format("{}: upgrades file {}", root.string(), why));
        eng::Log::Error(_errors.back());
    }
    GetWorld().Service<eng::ContentFaults>().Report(_recipesFile);
    return false;
}

// May be called again to replace a loaded set. Recipe pointers handed out before are dead after a
// success.
bool UpgradeRecipesCollection::LoadText(std::string_view text, std::string_view sourceName,
                                        const eng::ItemRegistry& registry) {
    _errors.clear();
    ErrorList errors(sourceName, _errors);
    eng::content::JsonDocument document;
    eng::content::ParseContentText(text, document, errors);
    const Json& root = document.Root();
    UpgradesReader reader(registry, errors);
    // Text that did not parse is not read further, so only the parse faults are reported.
    if (errors.Empty()) reader.Read(root);
    for (const std::string& line : _errors) eng::Log::Error(line);
    // Leaving here keeps the recipes, groups, index and loaded flag of the last good load.
    if (!errors.Empty()) return false;
    reader.Commit(_recipes, _groups);
    // The index points to recipes that Commit has just destroyed. It is emptied and the flag reset
    // together, or the next lookup would take the empty index for a finished one.
    _recipesByOriginItems.clear();
    _isInitialized = false;
    _isLoaded = true;
    return true;
}

void UpgradeRecipesCollection::InitializeIfNeed() {
    if (_isInitialized) return;
    _isInitialized = true;
    _recipesByOriginItems.clear();
    // Only recipes in a group are indexed. emplace keeps the first one met for an origin, the same
    // one that the walk in TryGetNextUpgradeRecipeForItem finds.
    for (const UpgradeRecipesGroup& group : _groups)
        for (const UpgradeRecipe* recipe : group.Recipes())
            if (recipe && recipe->OriginItem()) _recipesByOriginItems.emplace(recipe->OriginItem(), recipe);
}

// Not const, since the first call may build the index. With no match, a null item included, recipe
// is set to null and the result is false.
bool UpgradeRecipesCollection::TryGetUpgradeRecipeForItem(const eng::ItemDefinition* item,
                                                          const UpgradeRecipe*& recipe) {
    InitializeIfNeed();
    auto it = _recipesByOriginItems.find(item);
    recipe = it != _recipesByOriginItems.end() ? it->second : nullptr;
    return recipe != nullptr;
}

// Walks the groups instead of using the index, which keeps it const. Loaded recipes have an
// origin, so a null item finds none.
bool UpgradeRecipesCollection::TryGetNextUpgradeRecipeForItem(const eng::ItemDefinition* item,
                                                              const UpgradeRecipe*& recipe) const {
    for (const UpgradeRecipesGroup& group : _groups)
        for (const UpgradeRecipe* candidate : group.Recipes())
            if (candidate && candidate->OriginItem() == item) {
                recipe = candidate;
                return true;
            }
    recipe = nullptr;
    return false;
}

// Compares every recipe in turn; names are unique within a loaded file, so the first match is the
// only one.
const UpgradeRecipe* UpgradeRecipesCollection::FindRecipe(std::string_view name) const {
    for (const auto& recipe : _recipes)
        if (recipe->Name() == name) return recipe.get();
    return nullptr;
}

}  // namespace game
