#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/inventory/ItemShape.h"

namespace eng {

enum class ItemAttributeType { Int, Float, Enum, String, Icon, Shape };

// "int", "float", "enum", "string", "icon", "shape": the names content files use.
std::string_view ItemAttributeTypeName(ItemAttributeType type);
bool TryParseItemAttributeType(std::string_view text, ItemAttributeType& type);

// One named, typed value of an item. An enum keeps its integer value and, for readers of the content, the
// name of the enum type it belongs to; an icon is the name of a sprite.
class ItemAttribute {
public:
    static ItemAttribute Int(std::string name, int value);
    static ItemAttribute Float(std::string name, float value);
    static ItemAttribute Enum(std::string name, int value, std::string enumType = {});
    static ItemAttribute String(std::string name, std::string text);
    static ItemAttribute Icon(std::string name, std::string sprite);
    static ItemAttribute Shape(std::string name, ItemShape shape);

    const std::string& Name() const { return _name; }
    ItemAttributeType Type() const { return _type; }
    // Int and Enum.
    int IntValue() const { return _int; }
    float FloatValue() const { return _float; }
    // String and Icon text; for an Enum, the name of its enum type.
    std::string_view Text() const { return _text; }
    const ItemShape& ShapeValue() const { return _shape; }

private:
    ItemAttribute(std::string name, ItemAttributeType type) : _name(std::move(name)), _type(type) {}

    std::string _name;
    ItemAttributeType _type;
    int _int = 0;
    float _float = 0.0f;
    std::string _text;
    ItemShape _shape;
};

}  // namespace eng
