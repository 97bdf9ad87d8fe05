/*
 * Tests the map and value types underneath the JSON code: insertion order, lookup, removal,
 * copying, equality and text form. The same sequence of map operations runs at several sizes,
 * since small and big maps look up keys differently and must not differ in their results. The
 * order of the keys is checked after each kind of change, because equality depends on it.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zenk::game::dictionary_json::IntArray;
using zenk::game::dictionary_json::SaveList;
using zenk::game::dictionary_json::SaveMap;
using zenk::game::dictionary_json::SaveValue;

std::vector<std::string> Keys(const SaveMap& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.key);
    return keys;
}

// Small maps scan, big ones hash: both must keep the same order and answers.
class SaveMapSizes : public testing::TestWithParam<int> {};

TEST_P(SaveMapSizes, KeepsInsertionOrderAndOverwritesInPlace) {
    const int count = GetParam();
    SaveMap map;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        // 10007 is prime, so the keys are distinct for any count below it, and they come in no
        // sorted order: k0, k7919, k5831. A map that sorted its keys would fail the order check.
        const std::string key = "k" + std::to_string((i * 7919) % 10007);
        map.Set(key, i);
        expected.push_back(key);
    }
    ASSERT_EQ(map.Count(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; i += 3) map.Set(expected[i], std::string("again"));
    EXPECT_EQ(Keys(map), expected);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i]);
        const SaveValue* value = map.Find(expected[i]);
        ASSERT_NE(value, nullptr);
        if (i % 3 == 0) {
            EXPECT_EQ(*value, SaveValue("again"));
        } else {
            EXPECT_EQ(*value, SaveValue(i));
        }
    }
    EXPECT_EQ(map.Find("absent"), nullptr);
    // "k" is the beginning of every key but not a key itself, so a match on a prefix would show
    // here.
    EXPECT_FALSE(map.Contains("k"));

    // Removing keeps the others in order and findable.
    ASSERT_TRUE(map.Remove(expected[count / 2]));
    EXPECT_FALSE(map.Remove(expected[count / 2]));
    expected.erase(expected.begin() + count / 2);
    EXPECT_EQ(Keys(map), expected);
    for (const auto& key : expected) EXPECT_TRUE(map.Contains(key)) << key;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveMapSizes, testing::Values(1, 15, 16, 17, 40, 3000));

TEST(SaveMapTest, CopiesAreIndependentAndMovesLeaveNothingShared) {
    SaveMap original;
    for (int i = 0; i < 50; ++i) original.Set("key" + std::to_string(i), i);
    SaveMap copy = original;
    copy.Set("key7", std::string("changed"));
    copy.Set("extra", true);
    EXPECT_EQ(*original.Find("key7"), SaveValue(7));
    EXPECT_EQ(original.Find("extra"), nullptr);
    EXPECT_EQ(*copy.Find("key49"), SaveValue(49));

    SaveMap moved = std::move(copy);
    EXPECT_EQ(*moved.Find("extra"), SaveValue(true));
    // The 50 copied keys plus "extra"; "key7" was overwritten and adds nothing.
    EXPECT_EQ(moved.Count(), 51u);

    // The moved-from map is given a new value before it is read again.
    copy = original;
    EXPECT_EQ(copy, original);
}

// Order and kind both count: the same pairs in another order differ, a 32-bit 1 differs from a
// 64-bit 1, and an IntArray differs from a SaveList with the same numbers. A map built by hand
// therefore equals a parsed one only if its integers are 64-bit.
TEST(SaveMapTest, EqualityComparesKindsValuesAndOrder) {
    const SaveMap ab{{"a", 1}, {"b", "x"}};
    EXPECT_EQ(ab, (SaveMap{{"a", 1}, {"b", "x"}}));
    EXPECT_NE(ab, (SaveMap{{"b", "x"}, {"a", 1}}));
    EXPECT_NE(ab, (SaveMap{{"a", std::int64_t{1}}, {"b", "x"}}));
    EXPECT_NE(ab, (SaveMap{{"a", 1}}));
    EXPECT_EQ(SaveValue(SaveList{1, "a", SaveMap{{"z", nullptr}}}),
              SaveValue(SaveList{1, "a", SaveMap{{"z", nullptr}}}));
    EXPECT_NE(SaveValue(IntArray{1, 2}), SaveValue(SaveList{1, 2}));
}

// Merely reading through the operator adds a null entry, as "b" shows. Find looks up a key without
// inserting it.
TEST(SaveMapTest, IndexOperatorInsertsNothingOnce) {
    SaveMap map;
    map["a"] = 5;
    map["a"] = 6;
    EXPECT_TRUE(map["b"].IsNull());
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*map.Find("a"), SaveValue(6));
}

// This is the text the getters parse and quote in their errors. It keeps fewer digits than the
// JSON writer, 7 for float and 15 for double, so 0.1 + 0.2 gives 0.3. Null has empty text, and
// containers give their JSON.
TEST(SaveValueTest, TextFormIsTheInvariantText) {
    struct Case {
        SaveValue value;
        const char* expected;
    };
    const Case cases[] = {
        {SaveValue(), ""},
        {SaveValue(true), "True"},
        {SaveValue(false), "False"},
        {SaveValue(-12), "-12"},
        {SaveValue(std::int64_t{9000000000}), "9000000000"},
        {SaveValue(0.1f), "0.1"},
        {SaveValue(1.0f / 3.0f), "0.3333333"},
        {SaveValue(0.1 + 0.2), "0.3"},
        {SaveValue(5.0), "5"},
        {SaveValue(1e-6), "1E-06"},
        {SaveValue("text"), "text"},
        {SaveValue(SaveList{1, "a"}), "[1,\"a\"]"},
        {SaveValue(IntArray{3, -4}), "[3,-4]"},
        {SaveValue(SaveMap{{"a", 1}}), "{\"a\":1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.TextForm(), c.expected);
    }
}

// A short fits in 32 bits, but an unsigned int may not, so it becomes a 64-bit integer whatever
// its value. An unsigned 64-bit number above the signed maximum is clamped to it instead of
// wrapping to -1.
TEST(SaveValueTest, OtherIntegerTypesPickTheKindThatHoldsThem) {
    EXPECT_EQ(SaveValue(short{5}).GetKind(), SaveValue::Kind::Int32);
    EXPECT_EQ(SaveValue(5u).GetKind(), SaveValue::Kind::Int64);
    EXPECT_EQ(SaveValue(5LL).GetKind(), SaveValue::Kind::Int64);
    EXPECT_EQ(SaveValue(~0ull), SaveValue(std::numeric_limits<std::int64_t>::max()));
}

}  // namespace
