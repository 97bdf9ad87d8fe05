/*
 * Checks the item data model without the JSON loader: category links, typed attributes, cell
 * shapes and the lookups of ItemRegistry. Categories and items come either from the registry,
 * which refuses taken names and ids, or straight from their constructors, where two objects may
 * share a name. Attributes go in through SetAttribute and come back through getters that each
 * answer for one type, and shapes are compared as rows of 'X' and '.'. A refusal shows as false or
 * null, and the registry logs its reason as well.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/engine/inventory/InventoryTestSupport.h"

namespace {

using inventory_test::Rows;
using inventory_test::ShapeOf;

// The links form the chain Consumable, Food, Fish, with Tool standing apart.
TEST(InventoryCategory, AncestorTestFollowsTheParentLinks) {
    eng::ItemRegistry registry;
    const eng::ItemCategory* consumable = registry.AddCategory("Consumable");
    const eng::ItemCategory* food = registry.AddCategory("Food", consumable);
    const eng::ItemCategory* fish = registry.AddCategory("Fish", food);
    const eng::ItemCategory* tool = registry.AddCategory("Tool");
    struct Case {
        const eng::ItemCategory* category;
        const eng::ItemCategory* other;
        bool sameOrBelow;
        bool ancestor;
    };
    // The two questions are not opposites. A category counts as the same or below itself but is
    // not its own ancestor, as {food, food, true, false} shows, and for unrelated ones such as
    // Tool and Food both answers are false.
    const Case cases[] = {
        {fish, consumable, true, false}, {fish, food, true, false},
        {food, food, true, false},       {consumable, fish, false, true},
        {food, fish, false, true},       {tool, food, false, false},
        {food, tool, false, false},      {consumable, consumable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category->Name() + " / " + c.other->Name());
        EXPECT_EQ(c.category->IsSameOrDescendantOf(*c.other), c.sameOrBelow);
        EXPECT_EQ(c.category->IsAncestorOf(*c.other), c.ancestor);
    }
}

TEST(InventoryCategory, CategoriesAreTheirOwnIdentityNotTheirName) {
    // Made without a registry, because AddCategory refuses a second "Food".
    eng::ItemCategory food("Food");
    eng::ItemCategory otherFood("Food");
    eng::ItemCategory fish("Fish", &otherFood);
    EXPECT_FALSE(food.IsSameOrDescendantOf(otherFood));
    EXPECT_FALSE(fish.IsSameOrDescendantOf(food));
    EXPECT_TRUE(fish.IsSameOrDescendantOf(otherFood));

    // The item's category hangs below `otherFood`, so the other object of the same name must not
    // match.
    eng::ItemDefinition salmon(1, "Salmon", &fish);
    EXPECT_TRUE(salmon.IsInCategory(otherFood));
    EXPECT_FALSE(salmon.IsInCategory(food));
}

TEST(InventoryCategory, ParentLinkRefusesARing) {
    eng::ItemCategory a("A");
    eng::ItemCategory b("B", &a);
    eng::ItemCategory c("C", &b);
    // C already leads up through B to A, so placing A below C would close a ring and a walk up the
    // parents would never end. A category as its own parent is the shortest such ring.
    EXPECT_FALSE(a.SetParent(&c));
    EXPECT_FALSE(a.SetParent(&a));
    // A refused call leaves the old parent in place, here none.
    EXPECT_EQ(a.Parent(), nullptr);
    // C had B as its parent; a link may be replaced as long as no ring results.
    EXPECT_TRUE(c.SetParent(&a));
    EXPECT_EQ(c.Parent(), &a);
}

// Lets the test read an attribute's integer into a caller's own enum type: the stored 1 has to
// come back as Flashlight.
enum class UsableType { NotSet = 0, Flashlight = 1, Battery = 2 };

// Every name is put to all five getters, so one that converted, say an int read as a float, would
// be caught.
TEST(InventoryAttributes, TypedGettersAnswerOnlyForTheirOwnType) {
    eng::ItemDefinition item(7, "Flashlight", nullptr);
    item.SetAttribute(eng::ItemAttribute::Int("ConsumableValue", 20));
    item.SetAttribute(eng::ItemAttribute::Float("EnergyUsingValue", -10.5f));
    item.SetAttribute(eng::ItemAttribute::Enum("ItemUsableType", 1, "ItemUsableType"));
    item.SetAttribute(eng::ItemAttribute::String("LocalizationKey", "Flashlight"));
    item.SetAttribute(eng::ItemAttribute::Icon("Icon", "icons/flashlight"));

    struct Case {
        const char* name;
        bool isInt, isFloat, isEnum, isString, isIcon;
    };
    const Case cases[] = {
        {"ConsumableValue", true, false, false, false, false},
        {"EnergyUsingValue", false, true, false, false, false},
        {"ItemUsableType", false, false, true, false, false},
        {"LocalizationKey", false, false, false, true, false},
        {"Icon", false, false, false, false, true},
        {"Missing", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values differ from the stored ones, so both a missing write on a hit and a
        // stray write on a miss show up below.
        int i = -1;
        float f = -1.0f;
        int e = -1;
        std::string_view s = "kept";
        std::string_view icon = "kept";
        EXPECT_EQ(item.TryGetInt(c.name, i), c.isInt);
        EXPECT_EQ(item.TryGetFloat(c.name, f), c.isFloat);
        EXPECT_EQ(item.TryGetEnum(c.name, e), c.isEnum);
        EXPECT_EQ(item.TryGetString(c.name, s), c.isString);
        EXPECT_EQ(item.TryGetIcon(c.name, icon), c.isIcon);
        // A miss leaves the caller's value alone.
        EXPECT_EQ(i, c.isInt ? 20 : -1);
        EXPECT_EQ(f, c.isFloat ? -10.5f : -1.0f);
        EXPECT_EQ(e, c.isEnum ? 1 : -1);
        EXPECT_EQ(s, c.isString ? "Flashlight" : "kept");
        EXPECT_EQ(icon, c.isIcon ? "icons/flashlight" : "kept");
    }

    // Starts at a value other than the stored one, so the check passes only if the getter writes
    // it.
    UsableType type = UsableType::NotSet;
    EXPECT_TRUE(item.TryGetEnum("ItemUsableType", type));
    EXPECT_EQ(type, UsableType::Flashlight);
    std::string_view key;
    EXPECT_TRUE(item.TryGetString("LocalizationKey", key));
    EXPECT_EQ(key, "Flashlight");
    float energy = 0;
    EXPECT_TRUE(item.TryGetFloat("EnergyUsingValue", energy));
    EXPECT_EQ(energy, -10.5f);
}

// An attribute is known by its name alone, not by name and type. The float therefore pushes out
// the int; otherwise both getters would answer and the size would be 2.
TEST(InventoryAttributes, SettingAnAttributeAgainReplacesIt) {
    eng::ItemDefinition item(7, "Helmet", nullptr);
    item.SetAttribute(eng::ItemAttribute::Int("OxygenAmount", 20));
    item.SetAttribute(eng::ItemAttribute::Float("OxygenAmount", 25.5f));
    int asInt = 0;
    float asFloat = 0;
    EXPECT_FALSE(item.TryGetInt("OxygenAmount", asInt));
    EXPECT_TRUE(item.TryGetFloat("OxygenAmount", asFloat));
    EXPECT_EQ(asFloat, 25.5f);
    EXPECT_EQ(item.Attributes().size(), 1u);
}

// GetShape() without a name reads the attribute "Shape". If it is absent, the default shape of one
// cell is returned, so callers get a usable shape.
TEST(InventoryAttributes, AnItemWithoutAShapeCoversOneCell) {
    eng::ItemDefinition plain(1, "Coin", nullptr);
    EXPECT_EQ(plain.GetShape(), eng::ItemShape());
    EXPECT_EQ(plain.GetShape().CellCount(), 1);

    eng::ItemDefinition shaped(2, "Rig", nullptr);
    shaped.SetAttribute(eng::ItemAttribute::Shape("Shape", eng::ItemShape::Rectangle(2, 3)));
    shaped.SetAttribute(eng::ItemAttribute::Shape("SmallShape", eng::ItemShape::Rectangle(1, 2)));
    EXPECT_EQ(shaped.GetShape().CellCount(), 6);
    EXPECT_EQ(shaped.GetShape("SmallShape").CellCount(), 2);
    // An unknown name falls back to the single cell, not to the item's main shape of six cells.
    EXPECT_EQ(shaped.GetShape("Nothing"), eng::ItemShape());
}

// Quarter turns repeat after four, so -1 equals 3 and 4 equals 0. The anchor is the first covered
// cell, read row by row from the top left.
TEST(InventoryShape, TurnsClockwiseAndKeepsItsAnchorOnTheFirstCoveredCell) {
    struct Case {
        std::vector<std::string> shape;
        int turns;
        std::vector<std::string> turned;
        eng::GridPosition anchor;
    };
    // For one clockwise turn, each column read from the bottom up becomes a row: in "X." over "XX"
    // the left column gives "XX" and the right one "X.". After three turns the top row is ".X", so
    // the anchor moves to {1, 0}.
    const Case cases[] = {
        {{"X.", "XX"}, 0, {"X.", "XX"}, {0, 0}},  {{"X.", "XX"}, 1, {"XX", "X."}, {0, 0}},
        {{"X.", "XX"}, 2, {"XX", ".X"}, {0, 0}},  {{"X.", "XX"}, 3, {".X", "XX"}, {1, 0}},
        {{"X.", "XX"}, -1, {".X", "XX"}, {1, 0}}, {{"X.", "XX"}, 4, {"X.", "XX"}, {0, 0}},
        {{"XXX"}, 1, {"X", "X", "X"}, {0, 0}},    {{"XXX", ".X."}, 1, {".X", "XX", ".X"}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shape) + " turned " + std::to_string(c.turns));
        const eng::ItemShape turned = ShapeOf(c.shape).Rotated(c.turns);
        EXPECT_EQ(Rows(turned), c.turned);
        EXPECT_EQ(turned.AnchorOffset(), c.anchor);
    }
}

TEST(InventoryShape, MaskShrinksToTheCoveredCells) {
    // The covered cells (1, 1), (2, 1) and (2, 2) span columns 1 to 2 and rows 1 to 2. The empty
    // margin of the 4 by 3 area is cut off, which leaves a shape of 2 by 2.
    const eng::ItemShape shape = eng::ItemShape::FromMask(
        4, 3, eng::ItemShape::Bit(1, 1) | eng::ItemShape::Bit(2, 1) | eng::ItemShape::Bit(2, 2));
    EXPECT_EQ(Rows(shape), (std::vector<std::string>{"XX", ".X"}));
    // A mask without any bit counts as a full rectangle here, whereas the JSON loader refuses a
    // mask that covers no cell.
    EXPECT_EQ(eng::ItemShape::FromMask(2, 2, 0), eng::ItemShape::Rectangle(2, 2));
    // Sides are clamped, not refused: 20 drops to MaxSide and 0 rises to 1.
    EXPECT_EQ(eng::ItemShape::Rectangle(20, 0).Width(), eng::ItemShape::MaxSide);
    EXPECT_EQ(eng::ItemShape::Rectangle(20, 0).Height(), 1);
}

TEST(InventoryRegistry, FindsItemsByIdAndNameAndRefusesTakenOnes) {
    eng::ItemRegistry registry;
    eng::LogCapture log;
    const eng::ItemCategory* food = registry.AddCategory("Food");
    const eng::ItemDefinition* fish = registry.AddItem(12, "Fish", food, 5);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(registry.FindItem(12), fish);
    EXPECT_EQ(registry.FindItem("Fish"), fish);
    EXPECT_EQ(registry.FindItem(13), nullptr);
    EXPECT_EQ(registry.FindCategory("Food"), food);

    // Each call breaks a single rule: a taken id, a taken name under a free id, the reserved id 0
    // and a taken category name. All return null, and the list below expects one log line for
    // each, in the order of the calls.
    EXPECT_EQ(registry.AddItem(12, "Other", food), nullptr);
    EXPECT_EQ(registry.AddItem(13, "Fish", food), nullptr);
    EXPECT_EQ(registry.AddItem(0, "Nothing", food), nullptr);
    EXPECT_EQ(registry.AddCategory("Food"), nullptr);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{"Inventory. Item id 12 of 'Other' is taken by 'Fish'.",
                                        "Inventory. Item 'Fish' exists already.",
                                        "Inventory. Item 'Nothing' cannot have the id 0.",
                                        "Inventory. Category 'Food' exists already."}));
    EXPECT_EQ(registry.ItemCount(), 1u);
}

}  // namespace
