/*
 * Builds typed item attributes and keeps them on an item definition as a list sorted by name. The
 * factories tag an attribute with its type and fill only the storage that type uses. SetAttribute
 * and FindAttribute share one binary search, so lookups rest on the order SetAttribute keeps. The
 * TryGet methods go through FindTyped, which also demands the exact type.
 */
#include "engine/inventory/ItemDefinition.h"

#include <algorithm>
#include <utility>

namespace eng {

// These words are also what TryParseItemAttributeType matches against, so changing one changes
// what is accepted as input.
std::string_view ItemAttributeTypeName(ItemAttributeType type) {
    switch (type) {
        case ItemAttributeType::Int:
            return "int";
        case ItemAttributeType::Float:
            return "float";
        case ItemAttributeType::Enum:
            return "enum";
        case ItemAttributeType::String:
            return "string";
        case ItemAttributeType::Icon:
            return "icon";
        case ItemAttributeType::Shape:
            return "shape";
    }
    // Reached only by a value that no case names.
    return "int";
}

// The match is exact, case included: "int" parses, "Int" does not. On failure `type` keeps its old
// value. A new type needs an entry in this list as well as a case above.
bool TryParseItemAttributeType(std::string_view text, ItemAttributeType& type) {
    for (ItemAttributeType candidate :
         {ItemAttributeType::Int, ItemAttributeType::Float, ItemAttributeType::Enum,
          ItemAttributeType::String, ItemAttributeType::Icon, ItemAttributeType::Shape}) {
        if (ItemAttributeTypeName(candidate) == text) {
            type = candidate;
            return true;
        }
    }
    return false;
}

ItemAttribute ItemAttribute::Int(std::string name, int value) {
    ItemAttribute attribute(std::move(name), ItemAttributeType::Int);
    attribute._int = value;
    return attribute;
}

ItemAttribute ItemAttribute::Float(std::string name, float value) {
    ItemAttribute attribute(std::move(name), ItemAttributeType::Float);
    attribute._float = value;
    return attribute;
}

// Shares `_int` with Int and keeps the enum's name in `_text`; only the type tag tells the two
// apart, so TryGetInt refuses an enum.
ItemAttribute ItemAttribute::Enum(std::string name, int value, std::string enumType) {
    ItemAttribute attribute(std::move(name), ItemAttributeType::Enum);
    attribute._int = value;
    attribute._text = std::move(enumType);
    return attribute;
}

ItemAttribute ItemAttribute::String(std::string name, std::string text) {
    ItemAttribute attribute(std::move(name), ItemAttributeType::String);
    attribute._text = std::move(text);
    return attribute;
}

ItemAttribute ItemAttribute::Icon(std::string name, std::string sprite) {
    ItemAttribute attribute(std::move(name), ItemAttributeType::Icon);
    attribute._text = std::move(sprite);
    return attribute;
}

ItemAttribute ItemAttribute::Shape(std::string name, ItemShape shape) {
    ItemAttribute attribute(std::move(name), ItemAttributeType::Shape);
    attribute._shape = shape;
    return attribute;
}

// A stack size of 0 or less becomes 1. The category is kept as a bare pointer, so it has to
// outlive the definition.
ItemDefinition::ItemDefinition(ItemId id, std::string name, const ItemCategory* category, int maxStackSize)
    : _id(id), _name(std::move(name)), _category(category), _maxStackSize(std::max(1, maxStackSize)) {}

namespace {

// A template so that the const lookup and the changing one each get a matching iterator.
template <class Attributes>
auto LowerBound(Attributes& attributes, std::string_view name) {
    // Finds the first name not less than the key. With "Icon" and "Shape" stored, "Name" gives the
    // place of "Shape", which is where it would be inserted.
    return std::lower_bound(attributes.begin(), attributes.end(), name,
                            [](const ItemAttribute& attribute, std::string_view key) {
                                // Compares character codes, so capitals sort before small letters.
                                return std::string_view(attribute.Name()).compare(key) < 0;
                            });
}

}  // namespace

// Inserting or replacing can move or overwrite stored attributes, so pointers from FindAttribute
// should not be kept across this call.
void ItemDefinition::SetAttribute(ItemAttribute attribute) {
    auto it = LowerBound(_attributes, attribute.Name());
    if (it != _attributes.end() && it->Name() == attribute.Name())
        *it = std::move(attribute);
    else
        _attributes.insert(it, std::move(attribute));
}

// The search may stop at the next greater name, so the name is checked again before it counts as
// found.
const ItemAttribute* ItemDefinition::FindAttribute(std::string_view name) const {
    auto it = LowerBound(_attributes, name);
    return it != _attributes.end() && it->Name() == name ? &*it : nullptr;
}

// A wrong type looks the same as a missing attribute; nothing is converted, so an int is not
// readable as a float.
const ItemAttribute* ItemDefinition::FindTyped(std::string_view name, ItemAttributeType type) const {
    const ItemAttribute* attribute = FindAttribute(name);
    return attribute && attribute->Type() == type ? attribute : nullptr;
}

bool ItemDefinition::TryGetInt(std::string_view name, int& value) const {
    const ItemAttribute* attribute = FindTyped(name, ItemAttributeType::Int);
    if (attribute) value = attribute->IntValue();
    return attribute != nullptr;
}

bool ItemDefinition::TryGetFloat(std::string_view name, float& value) const {
    const ItemAttribute* attribute = FindTyped(name, ItemAttributeType::Float);
    if (attribute) value = attribute->FloatValue();
    return attribute != nullptr;
}

bool ItemDefinition::TryGetString(std::string_view name, std::string_view& value) const {
    const ItemAttribute* attribute = FindTyped(name, ItemAttributeType::String);
    if (attribute) value = attribute->Text();
    return attribute != nullptr;
}

bool ItemDefinition::TryGetEnum(std::string_view name, int& value) const {
    const ItemAttribute* attribute = FindTyped(name, ItemAttributeType::Enum);
    if (attribute) value = attribute->IntValue();
    return attribute != nullptr;
}

bool ItemDefinition::TryGetIcon(std::string_view name, std::string_view& sprite) const {
    const ItemAttribute* attribute = FindTyped(name, ItemAttributeType::Icon);
    if (attribute) sprite = attribute->Text();
    return attribute != nullptr;
}

bool ItemDefinition::TryGetShape(std::string_view name, ItemShape& shape) const {
    const ItemAttribute* attribute = FindTyped(name, ItemAttributeType::Shape);
    if (attribute) shape = attribute->ShapeValue();
    return attribute != nullptr;
}

ItemShape ItemDefinition::GetShape(std::string_view attributeName) const {
    ItemShape shape;
    // The result can be ignored: on failure the shape stays as constructed.
    TryGetShape(attributeName, shape);
    return shape;
}

}  // namespace eng
