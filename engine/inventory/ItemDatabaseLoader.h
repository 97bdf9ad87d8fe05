#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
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
    // An enum an attribute may name in "enum", with the values it may hold.
    struct EnumType {
        std::string name;
        int first = 0;
        int last = 0;
    };

    explicit ItemDatabaseLoader(ItemRegistry& registry) : _registry(registry) {}

    // Once the game has named its enums, every enum attribute names one of them and holds one of its
    // values; without them an enum value is only read as a 32-bit integer.
    void SetEnumTypes(std::vector<EnumType> types) { _enumTypes = std::move(types); }

    // `relative` inside the content folder `root`; a name that leads out of it is refused with an error.
    bool LoadContentFile(const std::filesystem::path& root, std::string_view relative);
    bool LoadFile(const std::filesystem::path& path);
    bool LoadText(std::string_view text, std::string_view sourceName);

    const std::vector<std::string>& Errors() const { return _errors; }

private:
    ItemRegistry& _registry;
    std::vector<EnumType> _enumTypes;
    std::vector<std::string> _errors;
};

}  // namespace eng
