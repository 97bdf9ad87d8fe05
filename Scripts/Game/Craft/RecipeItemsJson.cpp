/*
 * Reads item references and ingredient lists from recipe JSON and turns names into item
 * definitions through the registry. ReadIngredients calls ReadAmountItem for each entry, which in
 * turn uses ReadItem for the name. Faults go into the shared error list and reading continues
 * where it can, so one pass can report several.
 */
#include "Scripts/Game/Craft/RecipeItemsJson.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/inventory/ItemRegistry.h"

namespace game::recipe_json {

using eng::content::Path;
using Json = eng::content::JsonValue;

const eng::ItemDefinition* ReadItem(const eng::content::JsonValue& node, const std::string& where,
                                    const eng::ItemRegistry& registry, eng::content::ErrorList& errors) {
    if (!node.IsString() || node.String().empty()) {
        errors.Add(where, "expected an item name");
        return nullptr;
    }
    const eng::ItemDefinition* item = registry.FindItem(node.String());
    if (!item) errors.Add(where, fmt::format("no item '{}'", node.String()));
    return item;
}

std::optional<AmountItem> ReadAmountItem(const eng::content::JsonValue& node, const std::string& where,
                                         const eng::ItemRegistry& registry, eng::content::ErrorList& errors) {
    if (!node.IsObject()) {
        errors.Add(where, "expected an object with an item and an amount");
        return std::nullopt;
    }
    eng::content::ReportUnknownKeys(node, where, {"item", "amount"}, errors);
    const eng::ItemDefinition* item = nullptr;
    // A missing key gets its own message here, while a value of the wrong type or an unknown name
    // is reported by ReadItem.
    if (const Json* itemIt = node.Find("item"); !itemIt)
        errors.Add(Path(where, "item"), "missing");
    else
        item = ReadItem(*itemIt, Path(where, "item"), registry, errors);
    bool ok = item != nullptr;
    std::int64_t amount = 1;
    if (const Json* amountIt = node.Find("amount"); amountIt) {
        constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
        // The number is read before `ok` is tested, so a bad amount is reported even when the item
        // was already wrong. With the operands swapped, the second fault would stay hidden.
        ok = eng::content::ReadWholeNumber(*amountIt, Path(where, "amount"), 1, high,
                                           fmt::format("expected a whole number from 1 to {}", high), amount,
                                           errors) &&
             ok;
    }
    if (!ok) return std::nullopt;
    // The upper bound given to the reader is the largest 32-bit integer, so this narrowing loses
    // nothing.
    return AmountItem(*item, static_cast<int>(amount));
}

bool ReadIngredients(const eng::content::JsonValue& recipe, const std::string& where,
                     const eng::ItemRegistry& registry, eng::content::ErrorList& errors,
                     std::vector<AmountItem>& out) {
    const Json* it = recipe.Find("ingredients");
    if (!it) return true;
    if (!it->IsArray()) {
        errors.Add(Path(where, "ingredients"), "expected an array of objects");
        return false;
    }
    bool ok = true;
    for (std::size_t n = 0; n < it->Size(); ++n) {
        std::optional<AmountItem> ingredient =
            ReadAmountItem((*it)[n], fmt::format("{}.ingredients[{}]", where, n), registry, errors);
        // Good entries are appended even when another one fails, so after a false result `out` may
        // hold a partial list.
        if (ingredient)
            out.push_back(*ingredient);
        else
            ok = false;
    }
    return ok;
}

}  // namespace game::recipe_json
