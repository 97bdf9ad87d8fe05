#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Scripts/Game/Items/AmountItem.h"
#include "engine/content/ContentJson.h"

namespace eng {
class ItemDefinition;
class ItemRegistry;
}  // namespace eng

// The item parts the craft and the upgrade recipe files share, with their errors under `where`.
namespace game::recipe_json {

// An item by its name.
const eng::ItemDefinition* ReadItem(const eng::content::JsonValue& node, const std::string& where,
                                    const eng::ItemRegistry& registry, eng::content::ErrorList& errors);
// {"item": name, "amount": n}, the amount 1 when left out.
std::optional<AmountItem> ReadAmountItem(const eng::content::JsonValue& node, const std::string& where,
                                         const eng::ItemRegistry& registry, eng::content::ErrorList& errors);
// The recipe's optional "ingredients" list into `out`; false when it or any of its entries is wrong.
bool ReadIngredients(const eng::content::JsonValue& recipe, const std::string& where,
                     const eng::ItemRegistry& registry, eng::content::ErrorList& errors,
                     std::vector<AmountItem>& out);

}  // namespace game::recipe_json
