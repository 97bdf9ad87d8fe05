/*
 * Feeds the item database loader JSON text and files, then checks what reaches an ItemRegistry and
 * the exact wording of the errors. The table tests follow one path: a fresh registry and loader
 * for each case, one load, then a comparison of the return value, Errors() and the registry. A
 * LogCapture made before the load records the log, so that the log can be held to the same
 * messages. Small helpers wrap JSON fragments into a whole database, while the tests that need a
 * real file take the TestItems.json fixture from the source tree.
 */
#include "engine/inventory/ItemDatabaseLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/engine/inventory/InventoryTestSupport.h"

namespace {

// The source root comes from the environment, so the tests can run from another working directory;
// without the variable the path is relative to the current directory, which then has to be the
// source root. getenv gives null for an unset variable and a path must not be built from null,
// hence the fallback to ".".
std::filesystem::path FixturePath() {
    const char* source = std::getenv("UNDERSEA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests" / "engine" / "inventory" / "TestItems.json";
}

TEST(InventoryDatabaseLoader, ReadsCategoriesItemsShapesAndTypedAttributes) {
    eng::ItemRegistry registry;
    eng::ItemDatabaseLoader loader(registry);
    // An ASSERT, because the lookups below are dereferenced and need a loaded registry. The
    // streamed list tells why the fixture was refused.
    ASSERT_TRUE(loader.LoadFile(FixturePath())) << testing::PrintToString(loader.Errors());

    const eng::ItemCategory* consumable = registry.FindCategory("Consumable");
    const eng::ItemCategory* food = registry.FindCategory("Food");
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->Parent(), consumable);
    EXPECT_EQ(registry.FindCategory("Helmets")->Parent(), registry.FindCategory("Equipment"));

    const eng::ItemDefinition* fish = registry.FindItem(1);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->Name(), "Fish");
    // Categories are compared as pointers: the item must hold the very object that the registry
    // finds by name. Since Food sits below Consumable, the next check passes only if membership
    // follows the parent link.
    EXPECT_EQ(fish->Category(), food);
    EXPECT_TRUE(fish->IsInCategory(*consumable));
    EXPECT_EQ(fish->MaxStackSize(), 5);
    int value = 0;
    EXPECT_TRUE(fish->TryGetInt("ConsumableValue", value));
    EXPECT_EQ(value, 20);
    std::string_view text;
    EXPECT_TRUE(fish->TryGetIcon("Icon", text));
    EXPECT_EQ(text, "icons/fish");
    EXPECT_EQ(fish->GetShape(), eng::ItemShape());

    const eng::ItemDefinition* flashlight = registry.FindItem("Flashlight");
    ASSERT_NE(flashlight, nullptr);
    EXPECT_EQ(flashlight->MaxStackSize(), 1);
    // The variable still holds 20 from the int check above, so the 1 expected next has to be
    // written by this call.
    EXPECT_TRUE(flashlight->TryGetEnum("ItemUsableType", value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(flashlight->FindAttribute("ItemUsableType")->Text(), "ItemUsableType");
    float energy = 0;
    EXPECT_TRUE(flashlight->TryGetFloat("EnergyUsingValue", energy));
    // Plain equality works because -10 is exact in binary floating point.
    EXPECT_EQ(energy, -10.0f);
    EXPECT_EQ(inventory_test::Rows(flashlight->GetShape()), (std::vector<std::string>{"X", "X"}));

    // Ids use the whole unsigned 32-bit range, as saves store them.
    const eng::ItemDefinition* helmet = registry.FindItem(4000000000u);
    // 4000000000 lies above 2147483647, the largest signed 32-bit value, so an id squeezed into a
    // signed int on the way would not be found.
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(inventory_test::Rows(helmet->GetShape()), (std::vector<std::string>{"XX", "X."}));
    // An item can carry further shapes under their own names. This one is three cells wide and one
    // high, and is read apart from the main shape checked above.
    EXPECT_EQ(helmet->GetShape("DropShape"), eng::ItemShape::Rectangle(3, 1));
    EXPECT_EQ(registry.ItemCount(), 3u);
}

// A bare key with its array, without outer braces, because Database() pastes it into the top-level
// object. Cases about items name this "Food", so a missing category adds no second error.
constexpr const char* ValidCategories = R"("categories": [{"name": "Food"}])";

// Joins the pieces by plain concatenation: `items` is the inside of the array, entries separated
// by commas, and `categories` is a complete key with its value. Empty `items` gives a valid empty
// array, which leaves the categories as the only source of errors. Nothing is escaped, so a slip
// in a fragment shows up as a parse error.
std::string Database(const std::string& items, const std::string& categories = ValidCategories) {
    return R"({"format": 1, )" + categories + R"(, "items": [)" + items + "]}";
}

// Each case lists all its messages in order, so a loader that stops at the first fault, repeats
// one or reports them in another order fails. Indices in the messages count from 0: items[1].id is
// the id of the second entry.
TEST(InventoryDatabaseLoader, RejectsAFaultyFileWholeNamingFileAndField) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> errors;
    };
    // Some cases rest on less obvious rules. An item's own "shape" key already fills the attribute
    // named "Shape", so listing that attribute again is a duplicate. An entry refused for its id 0
    // still claims the name "Fish", so the next "Fish" is reported too. In "bad mask" one row is
    // given where the height is 2, a width of 9 passes the limit of 8, and a mask of "." covers
    // nothing.
    const Case cases[] = {
        {"duplicate id",
         Database(
             R"({"id": 3, "name": "Fish", "category": "Food"}, {"id": 3, "name": "Eel", "category": "Food"})"),
         {"items.json: items[1].id: duplicate id 3 (first at items[0])"}},
        {"dangling category",
         Database(R"({"id": 3, "name": "Fish", "category": "Seafood"})"),
         {"items.json: items[0].category: no category 'Seafood'"}},
        {"dangling parent",
         Database("", R"("categories": [{"name": "Food", "parent": "Consumable"}])"),
         {"items.json: categories[0].parent: no category 'Consumable'"}},
        {"ring of parents",
         Database("", R"("categories": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}])"),
         {"items.json: categories[0].parent: 'A' would be its own ancestor",
          "items.json: categories[1].parent: 'B' would be its own ancestor"}},
        {"unknown attribute type",
         Database(R"({"id": 3, "name": "Fish", "category": "Food",
                      "attributes": [{"name": "Fresh", "type": "bool", "value": true}]})"),
         {"items.json: items[0].attributes[0].type: unknown attribute type 'bool' (expected int, float, "
          "enum, "
          "string, icon or shape)"}},
        {"value of the wrong type",
         Database(R"({"id": 3, "name": "Fish", "category": "Food",
                      "attributes": [{"name": "ConsumableValue", "type": "int", "value": 2.5},
                                     {"name": "Icon", "type": "icon", "value": 7}]})"),
         {"items.json: items[0].attributes[0].value: expected a 32-bit integer",
          "items.json: items[0].attributes[1].value: expected a string"}},
        {"duplicate attribute",
         Database(R"({"id": 3, "name": "Fish", "category": "Food", "shape": {"width": 1, "height": 1},
                      "attributes": [{"name": "Shape", "type": "shape", "value": {"width": 2, "height": 1}}]})"),
         {"items.json: items[0].attributes[0].name: duplicate attribute 'Shape'"}},
        {"bad mask",
         Database(
             R"({"id": 3, "name": "Rig", "category": "Food", "shape": {"width": 2, "height": 2, "mask": ["XX"]}},
                     {"id": 4, "name": "Net", "category": "Food", "shape": {"width": 9, "height": 1}},
                     {"id": 5, "name": "Air", "category": "Food", "shape": {"width": 1, "height": 1, "mask": ["."]}})"),
         {"items.json: items[0].shape.mask: expected 2 rows of 2 cells, each 'X' (covered) or '.' (free)",
          "items.json: items[1].shape.width: expected a whole number from 1 to 8",
          "items.json: items[2].shape.mask: covers no cell"}},
        {"bad ids and names",
         Database(
             R"({"id": 0, "name": "Fish", "category": "Food"}, {"id": 4, "name": "Fish", "category": "Food"},
                     {"name": "", "category": "Food", "maxStack": 0})"),
         {"items.json: items[0].id: expected a whole number from 1 to 4294967295",
          "items.json: items[1].name: duplicate name 'Fish' (first at items[0])",
          "items.json: items[2].id: missing", "items.json: items[2].name: expected a non-empty string",
          "items.json: items[2].maxStack: expected a whole number of at least 1"}},
        {"unknown keys and enum on another type",
         Database(R"({"id": 3, "name": "Fish", "category": "Food", "colour": "red",
                      "attributes": [{"name": "Level", "type": "int", "enum": "Levels", "value": 1}]})"),
         {"items.json: items[0].colour: unknown key",
          "items.json: items[0].attributes[0].enum: only an enum attribute names an enum type"}},
        {"wrong format", R"({"format": 2, "items": []})", {"items.json: format: expected 1"}},
        {"not an object", "[]", {"items.json: text: expected an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        eng::ItemRegistry registry;
        // Put in beforehand under an id that no case uses. A count of 1 after the load then proves
        // two things: no entry of the rejected file was added, and what was there before was not
        // cleared.
        registry.AddItem(99, "Kept", nullptr);
        eng::ItemDatabaseLoader loader(registry);
        EXPECT_FALSE(loader.LoadText(c.text, "items.json"));
        EXPECT_EQ(loader.Errors(), c.errors);
        // The log must carry the same messages as Errors(), in the same order.
        EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
        // Nothing of a rejected file reaches the registry.
        EXPECT_EQ(registry.ItemCount(), 1u);
        // Well-formed categories stay out too: "duplicate id" declares a faultless "Food", yet the
        // count is 0.
        EXPECT_EQ(registry.CategoryCount(), 0u);
    }
}

// One loader reads three files into one registry, so each load sees what the successful ones
// before it left there.
TEST(InventoryDatabaseLoader, ALaterFileMayUseEarlierCategoriesButNotTheirIds) {
    eng::LogCapture log;
    eng::ItemRegistry registry;
    eng::ItemDatabaseLoader loader(registry);
    ASSERT_TRUE(loader.LoadText(Database(R"({"id": 1, "name": "Fish", "category": "Food"})"), "base.json"));
    // This file does not declare "Food"; the parent is found only because base.json has already
    // put it into the registry.
    EXPECT_TRUE(loader.LoadText(R"({"format": 1, "categories": [{"name": "Sushi", "parent": "Food"}],
                                    "items": [{"id": 2, "name": "Roll", "category": "Sushi"}]})",
                                "more.json"));
    EXPECT_TRUE(registry.FindItem(2)->IsInCategory(*registry.FindCategory("Food")));
    // Both the category and the id clash with the registry, not with another entry of the same
    // file. The id message therefore names the holder, "Fish", where a clash inside one file names
    // the index of the first entry.
    EXPECT_FALSE(loader.LoadText(R"({"format": 1, "categories": [{"name": "Food"}],
                                     "items": [{"id": 1, "name": "Eel", "category": "Food"}]})",
                                 "again.json"));
    EXPECT_EQ(loader.Errors(),
              (std::vector<std::string>{"again.json: categories[0].name: category 'Food' exists already",
                                        "again.json: items[0].id: id 1 is taken by 'Fish'"}));
}

TEST(InventoryDatabaseLoader, BrokenTextAndMissingFilesAreErrorsNotCrashes) {
    eng::LogCapture log;
    eng::ItemRegistry registry;
    eng::ItemDatabaseLoader loader(registry);
    EXPECT_FALSE(loader.LoadText(R"({"format": 1, "items": [)", "cut.json"));
    // Guards the access to element 0 below.
    ASSERT_EQ(loader.Errors().size(), 1u);
    // Only the start of the message is compared, since the rest describes the parse failure in
    // detail. rfind with position 0 can match nowhere but at the start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(loader.Errors()[0].rfind("cut.json: text: ", 0), 0u) << loader.Errors()[0];
    EXPECT_FALSE(loader.LoadFile("/nonexistent/items.json"));
    // The message of the cut text is gone: Errors() holds the faults of the latest load only, even
    // though the loader is reused.
    EXPECT_EQ(loader.Errors(), std::vector<std::string>{"/nonexistent/items.json: cannot open the file"});
    EXPECT_EQ(registry.ItemCount(), 0u);
}

// Both ends of the range belong to it, so the cases stand right at the edges: 0 and 9 load, -1 and
// 10 do not.
TEST(InventoryDatabaseLoader, EnumValuesStayInsideTheirEnum) {
    // Builds an otherwise valid item with this single attribute, so a fault can only lie at
    // items[0].attributes[0].
    auto withUse = [](const std::string& attribute) {
        return Database(R"({"id": 3, "name": "Lamp", "category": "Food", "attributes": [)" + attribute +
                        "]}");
    };
    struct Case {
        const char* name;
        std::string attribute;
        std::string error;  // empty: the file loads
    };
    // Values that are too large, negative or fractional share one message, which names the enum
    // and its range. A missing or unknown enum is reported on the "enum" field alone, with no
    // further complaint about the value.
    const Case cases[] = {
        {"first value", R"({"name": "Use", "type": "enum", "enum": "ItemUsableType", "value": 0})", ""},
        {"last value", R"({"name": "Use", "type": "enum", "enum": "ItemUsableType", "value": 9})", ""},
        {"past the last", R"({"name": "Use", "type": "enum", "enum": "ItemUsableType", "value": 10})",
         "items.json: items[0].attributes[0].value: expected a value of ItemUsableType from 0 to 9"},
        {"far out", R"({"name": "Use", "type": "enum", "enum": "ItemUsableType", "value": 999})",
         "items.json: items[0].attributes[0].value: expected a value of ItemUsableType from 0 to 9"},
        {"negative", R"({"name": "Use", "type": "enum", "enum": "ItemUsableType", "value": -1})",
         "items.json: items[0].attributes[0].value: expected a value of ItemUsableType from 0 to 9"},
        {"not a whole number", R"({"name": "Use", "type": "enum", "enum": "ItemUsableType", "value": 1.5})",
         "items.json: items[0].attributes[0].value: expected a value of ItemUsableType from 0 to 9"},
        {"unknown enum", R"({"name": "Use", "type": "enum", "enum": "Colour", "value": 1})",
         "items.json: items[0].attributes[0].enum: unknown enum type 'Colour'"},
        {"no enum named", R"({"name": "Use", "type": "enum", "value": 1})",
         "items.json: items[0].attributes[0].enum: missing: an enum attribute names its enum type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        eng::ItemRegistry registry;
        eng::ItemDatabaseLoader loader(registry);
        // Each entry is a name with its lowest and highest value, and it has to be set before the
        // load. The narrower "Other" would refuse 9, so the case "last value" shows that the range
        // is picked by name.
        loader.SetEnumTypes({{"ItemUsableType", 0, 9}, {"Other", 0, 1}});
        // An empty `error` doubles as the expected success: the load must return true exactly when
        // no message is listed.
        EXPECT_EQ(loader.LoadText(withUse(c.attribute), "items.json"), c.error.empty());
        if (c.error.empty()) {
            EXPECT_NE(registry.FindItem(3), nullptr);
        } else {
            EXPECT_EQ(loader.Errors(), std::vector<std::string>{c.error});
            EXPECT_EQ(log.Texts(eng::LogLevel::Error), std::vector<std::string>{c.error});
            EXPECT_EQ(registry.ItemCount(), 0u);
        }
    }
}

// Outside.json is a valid database beside the content folder, and the three relative paths that
// escape all lead to it. Their refusal thus comes from the path rule and not from an absent or
// broken file.
TEST(InventoryDatabaseLoader, ContentFilesStayInsideTheContentFolder) {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/undersea_items_XXXXXX";
    const std::filesystem::path top = mkdtemp(pattern);
    const std::filesystem::path root = top / "content";
    std::filesystem::create_directories(root / "items");
    std::filesystem::copy_file(FixturePath(), root / "items" / "Items.json");
    std::filesystem::copy_file(FixturePath(), top / "Outside.json");
    // Leads back to the folder above the content folder. A path through it contains no ".." and
    // looks as if it stayed inside, so only resolving the link reveals where it goes.
    std::filesystem::create_symlink(top, root / "items" / "up");
    struct Case {
        std::string relative;
        std::string why;  // empty: it loads
    };
    const Case cases[] = {
        {"items/Items.json", ""},
        {"items/./Items.json", ""},
        {"../Outside.json", "'../Outside.json' climbs out of the content folder with '..'"},
        {"items/../../Outside.json", "'items/../../Outside.json' climbs out of the content folder with '..'"},
        {"/etc/passwd", "'/etc/passwd' is an absolute path; expected a path inside the content folder"},
        {"items/up/Outside.json",
         "'items/up/Outside.json' leads out of the content folder through a symbolic link"},
        {"", "expected the name of a file in the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        eng::LogCapture log;
        eng::ItemRegistry registry;
        eng::ItemDatabaseLoader loader(registry);
        EXPECT_EQ(loader.LoadContentFile(root, c.relative), c.why.empty());
        if (!c.why.empty()) {
            // Messages of this call begin with the content root, where LoadText and LoadFile begin
            // with the name of the file.
            const std::string error = root.string() + ": item database " + c.why;
            EXPECT_EQ(loader.Errors(), std::vector<std::string>{error});
            EXPECT_TRUE(log.Contains(error));
            EXPECT_EQ(registry.ItemCount(), 0u);
        }
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the link back to `top`
    // causes no loop.
    std::filesystem::remove_all(top);
}

}  // namespace
