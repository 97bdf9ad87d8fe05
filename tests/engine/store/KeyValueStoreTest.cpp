/*
 * Runs one set of tests against the memory store and the durable file store, so that code written
 * for KeyValueStore can use either. The bool parameter picks the store. Tests write values, call
 * Reopen and read them back; for the file store this goes through a flush and a new object, while
 * the memory store is flushed and stays the same object.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/store/DurableFileStore.h"
#include "engine/store/MemoryStore.h"
#include "tests/engine/store/TempFolder.h"

namespace eng {
namespace {

using namespace std::string_literals;

// Both stores answer the same; the file store is also flushed and reopened, so every value crosses the disk.
class KeyValueStoreContract : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { _store = Make(); }

    bool Durable() const { return GetParam(); }

    // The file store is opened on the same folder each time, so a new one finds what the last one
    // flushed.
    std::unique_ptr<KeyValueStore> Make() const {
        if (Durable()) return std::make_unique<DurableFileStore>(_folder.Path());
        return std::make_unique<MemoryStore>();
    }

    void Reopen() {
        // The flush has to come first: the new store reads the folder before the assignment
        // destroys the old one, so unflushed values would be missing.
        ASSERT_TRUE(_store->Flush());
        if (Durable()) _store = Make();
    }

    // Reopen may replace the object, so tests call this anew instead of keeping the reference.
    KeyValueStore& Store() { return *_store; }

private:
    // Declared before the store, so the store is destroyed while its folder still exists.
    test::TempFolder _folder;
    std::unique_ptr<KeyValueStore> _store;
};

TEST_P(KeyValueStoreContract, ReadsOnlyTheTypeThatWasStored) {
    Store().SetString("text", "12");
    Store().SetInt("int", 5);
    Store().SetFloat("float", 1.5f);
    Store().SetString("empty", "");
    Store().SetInt("retyped", 3);
    // Setting a key again replaces its type as well as its value: the earlier 3 can no longer be
    // read as an int.
    Store().SetString("retyped", "now text");

    struct Case {
        std::string key;
        bool has;
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    // A read with the wrong type gives the caller's default and does not convert, so "12" is not
    // the int 12. A stored empty text is returned as it is, not replaced by the default.
    const std::vector<Case> cases = {
        {"text", true, -1, -1.0f, "12"},          {"int", true, 5, -1.0f, "default"},
        {"float", true, -1, 1.5f, "default"},     {"empty", true, -1, -1.0f, ""},
        {"retyped", true, -1, -1.0f, "now text"}, {"missing", false, -1, -1.0f, "default"},
    };
    // The first pass reads the values as set, the second what came back after Reopen.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(Store().HasKey(c.key), c.has);
            EXPECT_EQ(Store().GetInt(c.key, -1), c.intValue);
            EXPECT_EQ(Store().GetFloat(c.key, -1.0f), c.floatValue);
            EXPECT_EQ(Store().GetString(c.key, "default"), c.stringValue);
        }
        Reopen();
    }
}

TEST_P(KeyValueStoreContract, KeepsValuesExactly) {
    const std::vector<int> ints = {0, -1, 1, INT_MIN, INT_MAX};
    // Kept as bit patterns because comparing floats would miss changes: -0 equals 0, and a NaN
    // does not equal itself.
    const std::vector<std::uint32_t> floatBits = {
        0x00000000u,  // 0
        0x80000000u,  // -0
        0x00000001u,  // smallest subnormal
        0x7F7FFFFFu,  // largest finite
        0x7F800000u,  // infinity
        0xFF800000u,  // -infinity
        0x7FC00001u,  // a NaN with a payload
        0x3DCCCCCDu,  // 0.1
    };
    // The s suffix keeps the text after a NUL, which a plain literal would cut off. The 70000
    // characters do not fit a 16-bit length, whose limit is 65535.
    const std::vector<std::string> texts = {
        ""s,
        "line one\nline two\r\n"s,
        "nul\0inside\0"s,
        "\xFF\xFE\x80 bytes that are not UTF-8"s,
        "\xE6\xB5\xB7 UTF-8"s,
        std::string(70000, 'x'),
    };
    const std::vector<std::string> keys = {""s, "key\nwith newline"s, "key\0with nul"s,
                                           std::string(1000, 'k')};

    for (std::size_t i = 0; i < ints.size(); ++i) Store().SetInt(fmt::format("int {}", i), ints[i]);
    for (std::size_t i = 0; i < floatBits.size(); ++i)
        Store().SetFloat(fmt::format("float {}", i), std::bit_cast<float>(floatBits[i]));
    for (std::size_t i = 0; i < texts.size(); ++i) Store().SetString(fmt::format("text {}", i), texts[i]);
    // The values 100 to 103 differ, so two keys mixed up or merged would be noticed.
    for (std::size_t i = 0; i < keys.size(); ++i) Store().SetInt(keys[i], static_cast<int>(i) + 100);
    Reopen();

    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(Store().GetInt(fmt::format("int {}", i)), ints[i]);
    for (std::size_t i = 0; i < floatBits.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Store().GetFloat(fmt::format("float {}", i))), floatBits[i])
            << "float " << i;
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(Store().GetString(fmt::format("text {}", i), "default"), texts[i]) << "text " << i;
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Store().GetInt(keys[i]), static_cast<int>(i) + 100);
    // The key with a NUL is its own key, not cut at the NUL.
    EXPECT_FALSE(Store().HasKey("key"));
}

TEST_P(KeyValueStoreContract, DeletesOneKeyOrAll) {
    Store().SetInt("a", 1);
    Store().SetFloat("b", 2.0f);
    Store().SetString("c", "3");
    Store().DeleteKey("b");
    // Deleting a key that was never set must do no harm.
    Store().DeleteKey("never set");
    Reopen();
    EXPECT_EQ(Store().GetInt("a"), 1);
    EXPECT_FALSE(Store().HasKey("b"));
    // After the delete the caller's default comes back, also from a reopened store, so the old
    // value does not return from disk.
    EXPECT_EQ(Store().GetFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(Store().GetString("c"), "3");

    Store().DeleteAll();
    // Reopening proves that the emptied state was written too.
    Reopen();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(Store().HasKey(key)) << key;

    // The store is usable after DeleteAll, as a progress reset needs.
    Store().SetInt("RP_WasResetProgress", 1);
    Reopen();
    EXPECT_EQ(Store().GetInt("RP_WasResetProgress"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Gives readable test names that end in /MemoryStore or
                             // /DurableFileStore instead of /0 and /1.
                             return info.param ? "DurableFileStore" : "MemoryStore";
                         });

}  // namespace
}  // namespace eng
