/*
 * Pins down the text form of a cloud save, which is Base64 around a small JSON object with the
 * save string under S and the total score under TS. Saving and loading are checked as a round
 * trip, then loading alone is fed damaged and loosely typed input. The log is compared as well,
 * because it is what tells an empty record from a failed load.
 */
#include "Scripts/Game/SocialNetwork/CloudSaveData.h"

#include <gtest/gtest.h>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"

namespace {

using game::CloudSaveData;

TEST(CloudSaveDataTest, TextIsBase64OfTheRecordWithDefaultsLeftOut) {
    struct Case {
        std::string saveString;
        double total;
        std::string json;  // empty: no text at all
    };
    // A field at its default gets no key, and only a record with both at default gives no text.
    // The total is written as a quoted string in plain digits, so 123456789012 does not turn into
    // exponent form.
    const Case cases[] = {
        {"", 0.0, ""},
        {"", 12.0, R"({"TS":"12"})"},
        {"eyJQUCI6MX0=", 3600.0, R"({"S":"eyJQUCI6MX0=","TS":"3600"})"},
        {"eyJQUCI6MX0=", 0.0, R"({"S":"eyJQUCI6MX0="})"},
        {"x", 123456789012.0, R"({"S":"x","TS":"123456789012"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::LogCapture log;
        const std::string text = CloudSaveData(c.saveString, c.total).SaveToString();
        if (c.json.empty()) {
            EXPECT_EQ(text, "");
            EXPECT_EQ(log.Texts(), (std::vector<std::string>{"CloudSaveData. SaveToString",
                                                             "Save data is null or empty"}));
            continue;
        }
        EXPECT_EQ(eng::Base64Decode(text), std::optional<std::string>(c.json));
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{"CloudSaveData. SaveToString",
                                                         "CloudSaveData. SaveToString. Finished"}));
        // Keys left out of the text come back as the defaults of a new record, an empty string and
        // 0.
        CloudSaveData back;
        back.LoadFromString(text);
        EXPECT_EQ(back.SaveString, c.saveString);
        EXPECT_EQ(back.TotalScore, c.total);
    }
}

TEST(CloudSaveDataTest, UnreadableTextsLeaveTheRecordEmpty) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> info;
        bool loadException;
    };
    // Valid JSON without a usable record, such as {} or an array, counts as null data and logs no
    // error. Text that cannot be decoded or parsed, such as the escape \q, logs an exception as
    // well as the info line.
    const Case cases[] = {
        {"empty", "", {"CloudData. stringData is empty"}, false},
        {"not base64",
         "%%%",
         {"Loading is failed. Saving will be skip. All next progress will be lost."},
         true},
        {"empty object", eng::Base64Encode("{}"), {"data is null"}, false},
        {"array", eng::Base64Encode(R"(["S"])"), {"data is null"}, false},
        {"bad escape",
         eng::Base64Encode(R"({"S":"\q"})"),
         {"Loading is failed. Saving will be skip. All next progress will be lost."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        CloudSaveData record;
        record.LoadFromString(c.text);
        EXPECT_EQ(record.SaveString, "");
        EXPECT_EQ(record.TotalScore, 0.0);
        EXPECT_EQ(log.Texts(eng::LogLevel::Info), c.info);
        const auto errors = log.Texts(eng::LogLevel::Error);
        // Has to stop the test on a mismatch, since errors[0] is read below.
        ASSERT_EQ(errors.size(), c.loadException ? 1u : 0u);
        if (c.loadException) {
            EXPECT_EQ(errors[0].rfind("Load exception: ", 0), 0u);
        }
    }
}

TEST(CloudSaveDataTest, ReadsNumbersAndTextAlike) {
    CloudSaveData record;
    record.LoadFromString(eng::Base64Encode(R"({"S":"abc","TS":42})"));
    EXPECT_EQ(record.SaveString, "abc");
    EXPECT_EQ(record.TotalScore, 42.0);
    // The same record is loaded again: S is missing here, so the earlier "abc" must be cleared,
    // not kept.
    record.LoadFromString(eng::Base64Encode(R"({"TS":"7.5"})"));
    EXPECT_EQ(record.SaveString, "");
    EXPECT_EQ(record.TotalScore, 7.5);
}

}  // namespace
