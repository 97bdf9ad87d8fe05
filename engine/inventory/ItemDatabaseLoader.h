#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ItemRegistry;

// Reads an item database (JSON under content/) into a registry:
//
//   { "format": 1,
//     "categories": [ { "name": "Food", "parent": "Consumable" }, ... ],
//     "items": [ { "id": 7, "name": "Fish", "category": "Food", "maxStack": 10,
//                  "shape": { "width": 2, "height": 2, "mask": [ "XX", "X." ] },
//                  "attributes": [ { "name": "ConsumableValue", "type": "int", "value": 20 },
//                                  { "name": "ItemUsableType", "type": "enum", "enum": "ItemUsableType",
//                                    "value": 1 } ] } ] }
//
// Ids are explicit because saves hold them. Parents may be named before or after their children, and may be
// categories the registry has from an earlier file. "shape" becomes the attribute "Shape"; attribute types
// are int, float, enum, string, icon (a sprite name) and shape. A file with any fault (a duplicate id or
// name, a dangling category, an unknown attribute type or key, a value of the wrong type) is rejected whole
// with one line per fault naming the file and the field; the registry is then left as it was.
class ItemDatabaseLoader {
public:
    explicit ItemDatabaseLoader(ItemRegistry& registry) : _registry(registry) {}

    bool LoadFile(const std::filesystem::path& path);
    bool LoadText(std::string_view text, std::string_view sourceName);

    const std::vector<std::string>& Errors() const { return _errors; }

private:
    ItemRegistry& _registry;
    std::vector<std::string> _errors;
};

}  // namespace eng
