/*
 * Reads an item database from JSON text and adds its categories and items to a registry, but only
 * when no error was found. LoadContentFile resolves a path, LoadFile reads the text, and LoadText
 * parses it, has a DatabaseReader check it and then lets the reader commit. The checking pass
 * fills plain records and goes on after a bad entry, so one run can report many errors while the
 * registry stays untouched. Categories are read before items, because items refer to them by name.
 */
#include "engine/inventory/ItemDatabaseLoader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/content/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"

namespace eng {

namespace {

using Json = eng::content::JsonValue;
using content::ErrorList;
using content::Path;
using content::ReportUnknownKeys;
using content::WholeNumber;

// The file has to state exactly this number; leaving the format out is an error as well.
constexpr int SupportedFormat = 1;

// A category waiting for Commit. The parent is still a name, because it may be declared further
// down in the file or exist in the registry already; an empty one means a root.
struct ParsedCategory {
    std::string name;
    std::string parent;
    // The position in the file, such as "categories[2]", kept for errors that are found only after
    // the whole list is read.
    std::string where;
};

// An item that passed its own checks. Its category stays a name until Commit, when the new
// categories exist.
struct ParsedItem {
    ItemId id = 0;
    std::string name;
    std::string category;
    // Stays 1 when the file gives no maxStack, so such items do not stack.
    int maxStackSize = 1;
    std::vector<ItemAttribute> attributes;
};

bool ReadInt(const Json& value, std::string_view where, std::int64_t low, std::int64_t high,
             std::string_view expected, std::int64_t& out, ErrorList& errors) {
    return content::ReadWholeNumber(value, where, low, high, expected, out, errors);
}

// On failure the error is reported and `out` keeps its old value, which callers rely on for their
// empty defaults.
bool ReadString(const Json& value, std::string_view where, bool nonEmpty, std::string& out,
                ErrorList& errors) {
    if (!value.IsString() || (nonEmpty && value.String().empty())) {
        errors.Add(where, nonEmpty ? "expected a non-empty string" : "expected a string");
        return false;
    }
    out = value.String();
    return true;
}

// An empty result means that the error has been reported already, so callers only mark their entry
// as bad.
std::optional<ItemShape> ReadShape(const Json& node, std::string_view where, ErrorList& errors) {
    if (!node.IsObject()) {
        errors.Add(where, "expected an object with width, height and an optional mask");
        return std::nullopt;
    }
    ReportUnknownKeys(node, where, {"width", "height", "mask"}, errors);
    constexpr std::string_view sideText = "expected a whole number from 1 to 8";
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool ok = true;
    // Both sides are checked before giving up, so a shape with a bad width and a bad height
    // reports both.
    for (auto [key, side] : {std::pair{"width", &width}, std::pair{"height", &height}}) {
        const Json* it = node.Find(key);
        if (!it) {
            errors.Add(Path(where, key), "missing");
            ok = false;
        } else if (!ReadInt(*it, Path(where, key), 1, ItemShape::MaxSide, sideText, *side, errors)) {
            ok = false;
        }
    }
    // The mask is judged by these sides, so without two good ones its errors would mean nothing.
    if (!ok) return std::nullopt;

    const Json* mask = node.Find("mask");
    // Without a mask the shape covers its whole rectangle.
    if (!mask) return ItemShape::Rectangle(int(width), int(height));
    const std::string maskWhere = Path(where, "mask");
    const std::string maskText =
        fmt::format("expected {} rows of {} cells, each 'X' (covered) or '.' (free)", height, width);
    if (!mask->IsArray() || mask->Size() != std::size_t(height)) {
        errors.Add(maskWhere, maskText);
        return std::nullopt;
    }
    // One bit per covered cell; with sides of at most 8 there are at most 64 cells. For width 3
    // and height 2, the rows "XX." and ".X." set the bits of (0,0), (1,0) and (1,1), given as
    // column and row.
    std::uint64_t bits = 0;
    for (int row = 0; row < int(height); ++row) {
        const Json& line = (*mask)[std::size_t(row)];
        if (!line.IsString() || line.String().size() != std::size_t(width)) {
            errors.Add(maskWhere, maskText);
            return std::nullopt;
        }
        const std::string_view text = line.String();
        for (int column = 0; column < int(width); ++column) {
            if (text[std::size_t(column)] == 'X') {
                bits |= ItemShape::Bit(column, row);
            } else if (text[std::size_t(column)] != '.') {
                errors.Add(maskWhere, maskText);
                return std::nullopt;
            }
        }
    }
    // A mask of dots alone passes the row checks, but its item would take up no cell on a grid.
    if (bits == 0) {
        errors.Add(maskWhere, "covers no cell");
        return std::nullopt;
    }
    return ItemShape::FromMask(int(width), int(height), bits);
}

using EnumTypes = std::vector<ItemDatabaseLoader::EnumType>;

// Checks name, type and enum first and gathers the outcome in `ok`. The value comes last and is
// read only when those are right, since the type decides what a good value is.
std::optional<ItemAttribute> ReadAttribute(const Json& node, const std::string& where,
                                           const EnumTypes& enumTypes, ErrorList& errors) {
    if (!node.IsObject()) {
        errors.Add(where, "expected an object with name, type and value");
        return std::nullopt;
    }
    ReportUnknownKeys(node, where, {"name", "type", "value", "enum"}, errors);
    std::string name;
    std::string typeText;
    const Json* nameIt = node.Find("name");
    const Json* typeIt = node.Find("type");
    const Json* valueIt = node.Find("value");
    bool ok = true;
    if (!nameIt) {
        errors.Add(Path(where, "name"), "missing");
        ok = false;
    } else {
        // The read stands before `&& ok` so that it runs, and reports its errors, even when an
        // earlier field has failed.
        ok = ReadString(*nameIt, Path(where, "name"), true, name, errors) && ok;
    }
    // Only a placeholder: when no type can be read, `ok` turns false and the function returns
    // before the switch.
    ItemAttributeType type = ItemAttributeType::Int;
    if (!typeIt) {
        errors.Add(Path(where, "type"), "missing");
        ok = false;
    } else if (ReadString(*typeIt, Path(where, "type"), true, typeText, errors)) {
        if (!TryParseItemAttributeType(typeText, type)) {
            errors.Add(
                Path(where, "type"),
                fmt::format("unknown attribute type '{}' (expected int, float, enum, string, icon or shape)",
                            typeText));
            ok = false;
        }
    } else {
        ok = false;
    }
    const Json* enumIt = node.Find("enum");
    std::string enumType;
    if (enumIt) {
        // Asked only while everything before is right. After a bad type the variable still holds
        // the Int placeholder, and this message would mislead.
        if (ok && type != ItemAttributeType::Enum) {
            errors.Add(Path(where, "enum"), "only an enum attribute names an enum type");
            ok = false;
        } else {
            ok = ReadString(*enumIt, Path(where, "enum"), true, enumType, errors) && ok;
        }
    }
    if (!valueIt) {
        errors.Add(Path(where, "value"), "missing");
        // Reported alongside errors in the other fields, which is why it comes before the test of
        // `ok`.
        return std::nullopt;
    }
    if (!ok) return std::nullopt;

    const std::string valueWhere = Path(where, "value");
    const Json& value = *valueIt;
    std::int64_t number = 0;
    std::string text;
    // Numbers arrive in 64 bits; these bounds make the later casts to int lossless.
    constexpr auto intLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto intHigh = std::numeric_limits<std::int32_t>::max();
    // A case that succeeds returns its attribute. A break means that the error is reported, and it
    // leads to the empty result at the end.
    switch (type) {
        case ItemAttributeType::Int:
            if (!ReadInt(value, valueWhere, intLow, intHigh, "expected a 32-bit integer", number, errors))
                break;
            return ItemAttribute::Int(name, int(number));
        case ItemAttributeType::Enum: {
            // With no enum types known to the loader there is nothing to check against: any 32-bit
            // integer is taken, and the type name is kept as written, even when it is empty.
            if (enumTypes.empty()) {
                if (!ReadInt(value, valueWhere, intLow, intHigh, "expected a 32-bit integer", number, errors))
                    break;
                return ItemAttribute::Enum(name, int(number), enumType);
            }
            auto known = std::find_if(enumTypes.begin(), enumTypes.end(),
                                      [&](const auto& type) { return type.name == enumType; });
            if (known == enumTypes.end()) {
                errors.Add(Path(where, "enum"), enumType.empty()
                                                    ? "missing: an enum attribute names its enum type"
                                                    : fmt::format("unknown enum type '{}'", enumType));
                break;
            }
            // The value is checked against the range of the enum type only, so a number in a gap
            // between two enumerators passes.
            if (!ReadInt(value, valueWhere, known->first, known->last,
                         fmt::format("expected a value of {} from {} to {}", known->name, known->first,
                                     known->last),
                         number, errors))
                break;
            return ItemAttribute::Enum(name, int(number), enumType);
        }
        case ItemAttributeType::Float:
            if (!value.IsNumber()) {
                errors.Add(valueWhere, "expected a number");
                break;
            }
            return ItemAttribute::Float(name, value.Float());
        case ItemAttributeType::String:
            // Text and icon values may be empty, unlike names.
            if (!ReadString(value, valueWhere, false, text, errors)) break;
            return ItemAttribute::String(name, text);
        case ItemAttributeType::Icon:
            if (!ReadString(value, valueWhere, false, text, errors)) break;
            return ItemAttribute::Icon(name, text);
        case ItemAttributeType::Shape:
            // The same reader as for an item's own shape key, so both places follow the same
            // rules.
            if (std::optional<ItemShape> shape = ReadShape(value, valueWhere, errors))
                return ItemAttribute::Shape(name, *shape);
            break;
    }
    return std::nullopt;
}

// Works in two steps: Read fills the records and reports errors, Commit writes the records to the
// registry. Commit checks nothing again, so call it only after a Read without errors. The
// registry, enum types and error list are held by reference and must outlive the reader.
class DatabaseReader {
public:
    DatabaseReader(const ItemRegistry& registry, const EnumTypes& enumTypes, ErrorList& errors)
        : _registry(registry), _enumTypes(enumTypes), _errors(errors) {}

    void Read(const Json& root) {
        if (!root.IsObject()) return _errors.Add("text", "expected an object");
        ReportUnknownKeys(root, "file", {"format", "categories", "items"}, _errors);
        // Top-level keys are named plainly, as in the scene files.
        const Json* format = root.Find("format");
        // A wrong format does not stop the reading; the rest is still checked, and the error alone
        // keeps the file from being committed.
        if (!format || WholeNumber(*format) != SupportedFormat)
            _errors.Add("format", fmt::format("expected {}", SupportedFormat));
        // Both lists are optional, so a file may hold only categories or only items.
        if (const Json* categories = root.Find("categories"); categories) ReadCategories(*categories);
        if (const Json* items = root.Find("items"); items) ReadItems(*items);
        // Has to wait until the whole category list is read, because a child may stand before its
        // parent.
        CheckCategoryTree();
    }

    // Creates all the categories first, then links them, then adds the items. The first two steps
    // cannot be one, since a parent may be listed after its child.
    void Commit(ItemRegistry& registry) const {
        std::map<std::string, ItemCategory*, std::less<>> created;
        for (const ParsedCategory& parsed : _categories)
            created[parsed.name] = registry.AddCategory(parsed.name);
        for (const ParsedCategory& parsed : _categories) {
            if (parsed.parent.empty()) continue;
            // The parent is looked for among the categories just created, then in the registry;
            // CheckCategoryTree has made sure that one of them has it. It has also ruled out
            // rings, so the answer of SetParent is not needed.
            auto own = created.find(parsed.parent);
            created[parsed.name]->SetParent(own != created.end() ? own->second
                                                                 : registry.FindCategory(parsed.parent));
        }
        for (const ParsedItem& parsed : _items) {
            // By now the registry holds old and new categories alike, so one lookup serves both.
            // ReadItems has already checked that the id and the name are free.
            ItemDefinition* item = registry.AddItem(
                parsed.id, parsed.name, registry.FindCategory(parsed.category), parsed.maxStackSize);
            for (const ItemAttribute& attribute : parsed.attributes) item->SetAttribute(attribute);
        }
    }

private:
    void ReadCategories(const Json& list) {
        if (!list.IsArray()) return _errors.Add("categories", "expected an array of objects");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string where = fmt::format("categories[{}]", i);
            const Json& node = list[i];
            if (!node.IsObject()) {
                _errors.Add(where, "expected an object with a name and an optional parent");
                continue;
            }
            ReportUnknownKeys(node, where, {"name", "parent"}, _errors);
            ParsedCategory parsed{{}, {}, where};
            const Json* name = node.Find("name");
            if (!name) {
                _errors.Add(Path(where, "name"), "missing");
                // A category without a name cannot be indexed or referred to, so the rest of its
                // entry is skipped.
                continue;
            }
            if (!ReadString(*name, Path(where, "name"), true, parsed.name, _errors)) continue;
            // A bad parent is reported, but the category is still recorded as a root. Otherwise
            // each item that names it would add a misleading "no category" error.
            if (const Json* parent = node.Find("parent"); parent)
                ReadString(*parent, Path(where, "parent"), true, parsed.parent, _errors);
            // The first category of a name stays in the index; later ones are reported with its
            // position and dropped.
            if (auto first = _categoryIndex.find(parsed.name); first != _categoryIndex.end()) {
                _errors.Add(Path(where, "name"), fmt::format("duplicate category '{}' (first at {})",
                                                             parsed.name, _categories[first->second].where));
                continue;
            }
            // A file can only add categories. Naming one from the registry as a parent or for an
            // item is fine, declaring it again is not.
            if (_registry.FindCategory(parsed.name)) {
                _errors.Add(Path(where, "name"), fmt::format("category '{}' exists already", parsed.name));
                continue;
            }
            // The size before the push is the index the new entry gets: the third accepted
            // category is stored under 2.
            _categoryIndex[parsed.name] = _categories.size();
            _categories.push_back(std::move(parsed));
        }
    }

    // True for a category of this file or of the registry; used for parents as well as for items.
    bool CategoryExists(std::string_view name) const {
        return _categoryIndex.contains(std::string(name)) || _registry.FindCategory(name);
    }

    void CheckCategoryTree() {
        for (const ParsedCategory& parsed : _categories) {
            if (parsed.parent.empty()) continue;
            if (!CategoryExists(parsed.parent)) {
                _errors.Add(Path(parsed.where, "parent"), fmt::format("no category '{}'", parsed.parent));
                continue;
            }
            // Only categories of this file can close a ring: those in the registry have their parents
            // already.
            std::string at = parsed.parent;
            // The step limit ends the walk when it enters a ring that the starting category is not
            // part of. If A's parent is B, and B and C are each other's parents, the walk from A
            // never meets A and stops after four steps; the ring is reported at B and at C.
            for (std::size_t steps = 0; steps <= _categories.size(); ++steps) {
                if (at == parsed.name) {
                    _errors.Add(Path(parsed.where, "parent"),
                                fmt::format("'{}' would be its own ancestor", parsed.name));
                    break;
                }
                auto next = _categoryIndex.find(at);
                // A name that this file does not declare belongs to the registry or is missing,
                // and the walk ends there.
                if (next == _categoryIndex.end()) break;
                at = _categories[next->second].parent;
                if (at.empty()) break;
            }
        }
    }

    void ReadItems(const Json& list) {
        if (!list.IsArray()) return _errors.Add("items", "expected an array of objects");
        // These two maps hold the position of the first item with each id and name, for the
        // duplicate messages.
        std::map<ItemId, std::string> idsAt;
        std::map<std::string, std::string> namesAt;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string where = fmt::format("items[{}]", i);
            const Json& node = list[i];
            if (!node.IsObject()) {
                _errors.Add(where, "expected an object");
                continue;
            }
            ReportUnknownKeys(node, where, {"id", "name", "category", "maxStack", "shape", "attributes"},
                              _errors);
            ParsedItem parsed;
            // Falls to false at the first error, but the later fields are still checked, so one
            // item can report several errors.
            bool ok = true;

            std::int64_t id = 0;
            if (const Json* it = node.Find("id"); !it) {
                _errors.Add(Path(where, "id"), "missing");
                ok = false;
            } else if (ReadInt(*it, Path(where, "id"), 1, std::numeric_limits<ItemId>::max(),
                               "expected a whole number from 1 to 4294967295", id, _errors)) {
                // The range was checked against ItemId's maximum, so the cast keeps the value.
                parsed.id = static_cast<ItemId>(id);
                // Looks through this file first and then the registry, so the message can say
                // where the other holder of the id is.
                if (auto first = idsAt.find(parsed.id); first != idsAt.end()) {
                    _errors.Add(Path(where, "id"),
                                fmt::format("duplicate id {} (first at {})", id, first->second));
                    ok = false;
                } else if (const ItemDefinition* taken = _registry.FindItem(parsed.id)) {
                    _errors.Add(Path(where, "id"), fmt::format("id {} is taken by '{}'", id, taken->Name()));
                    ok = false;
                } else {
                    // Recorded even if the item fails a later check, so another item with the same
                    // id is still reported.
                    idsAt[parsed.id] = where;
                }
            } else {
                ok = false;
            }

            if (const Json* it = node.Find("name"); !it) {
                _errors.Add(Path(where, "name"), "missing");
                ok = false;
            } else if (ReadString(*it, Path(where, "name"), true, parsed.name, _errors)) {
                // Names follow the same two steps as ids: unique within the file, then not taken
                // in the registry.
                if (auto first = namesAt.find(parsed.name); first != namesAt.end()) {
                    _errors.Add(Path(where, "name"),
                                fmt::format("duplicate name '{}' (first at {})", parsed.name, first->second));
                    ok = false;
                } else if (_registry.FindItem(parsed.name)) {
                    _errors.Add(Path(where, "name"), fmt::format("name '{}' is taken", parsed.name));
                    ok = false;
                } else {
                    namesAt[parsed.name] = where;
                }
            } else {
                ok = false;
            }

            if (const Json* it = node.Find("category"); !it) {
                _errors.Add(Path(where, "category"), "missing");
                ok = false;
            } else if (ReadString(*it, Path(where, "category"), true, parsed.category, _errors)) {
                // This works at once because Read has gone through the categories before the
                // items.
                if (!CategoryExists(parsed.category)) {
                    _errors.Add(Path(where, "category"), fmt::format("no category '{}'", parsed.category));
                    ok = false;
                }
            } else {
                ok = false;
            }

            if (const Json* it = node.Find("maxStack"); it) {
                std::int64_t size = 0;
                if (ReadInt(*it, Path(where, "maxStack"), 1, std::numeric_limits<std::int32_t>::max(),
                            "expected a whole number of at least 1", size, _errors))
                    parsed.maxStackSize = int(size);
                else
                    ok = false;
            }

            // Holds the attribute names this item has used so far, including the one that the
            // shape key takes.
            std::set<std::string> attributeNames;
            if (const Json* it = node.Find("shape"); it) {
                if (std::optional<ItemShape> shape = ReadShape(*it, Path(where, "shape"), _errors)) {
                    // The shape key is a short form: it becomes an ordinary attribute under
                    // ShapeAttributeName. An entry of that name in the attributes list therefore
                    // counts as a duplicate and does not replace it.
                    parsed.attributes.push_back(
                        ItemAttribute::Shape(std::string(ItemDefinition::ShapeAttributeName), *shape));
                    attributeNames.insert(std::string(ItemDefinition::ShapeAttributeName));
                } else {
                    ok = false;
                }
            }
            if (const Json* it = node.Find("attributes"); it) {
                if (!it->IsArray()) {
                    _errors.Add(Path(where, "attributes"), "expected an array of objects");
                    ok = false;
                } else {
                    for (std::size_t a = 0; a < it->Size(); ++a) {
                        const std::string attributeWhere = fmt::format("{}.attributes[{}]", where, a);
                        std::optional<ItemAttribute> attribute =
                            ReadAttribute((*it)[a], attributeWhere, _enumTypes, _errors);
                        if (!attribute) {
                            // One bad attribute spoils the item, but the remaining ones are still
                            // read for their errors.
                            ok = false;
                            continue;
                        }
                        // The insert answers false in `second` when the name was there already, so
                        // test and record are one step.
                        if (!attributeNames.insert(attribute->Name()).second) {
                            _errors.Add(Path(attributeWhere, "name"),
                                        fmt::format("duplicate attribute '{}'", attribute->Name()));
                            ok = false;
                            continue;
                        }
                        parsed.attributes.push_back(std::move(*attribute));
                    }
                }
            }
            // An item with any error is left out whole; its errors also keep LoadText from
            // committing the others.
            if (ok) _items.push_back(std::move(parsed));
        }
    }

    const ItemRegistry& _registry;
    const EnumTypes& _enumTypes;
    ErrorList& _errors;
    std::vector<ParsedCategory> _categories;
    // Maps a category name to its index in _categories; indexes stay right when that vector grows.
    std::map<std::string, std::size_t> _categoryIndex;
    std::vector<ParsedItem> _items;
};

}  // namespace

bool ItemDatabaseLoader::LoadContentFile(const std::filesystem::path& root, std::string_view relative) {
    std::string why;
    const std::optional<std::filesystem::path> path = content::ContentPath(root, relative, why);
    if (!path) {
        // LoadText, which clears the list, is not reached on this way out, so the old errors are
        // replaced here by the one new line.
        _errors.assign(1, fmt::format("{}: item database {}", root.string(), why));
        Log::Error(_errors.back());
        return false;
    }
    return LoadFile(*path);
}

bool ItemDatabaseLoader::LoadFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = content::ReadContentFile(path, _errors);
    if (!text) {
        Log::Error(_errors.back());
        return false;
    }
    // The path becomes the source name that LoadText gives to its error list.
    return LoadText(*text, path.string());
}

bool ItemDatabaseLoader::LoadText(std::string_view text, std::string_view sourceName) {
    // Cleared first, because the tests below take any line in the list as a failure of this load.
    _errors.clear();
    ErrorList errors(sourceName, _errors);
    content::JsonDocument document;
    content::ParseContentText(text, document, errors);
    const Json& root = document.Root();
    DatabaseReader reader(_registry, _enumTypes, errors);
    // The list is asked twice on purpose: parse errors keep the reader from running, and errors of
    // the reader keep the registry unchanged.
    if (errors.Empty()) reader.Read(root);
    if (errors.Empty()) reader.Commit(_registry);
    // Logged together at the end; the lines also stay in the list until the next load.
    for (const std::string& line : _errors) Log::Error(line);
    return _errors.empty();
}

}  // namespace eng
