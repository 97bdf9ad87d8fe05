/*
 * Checks how a user id is obtained and kept. The getter asks a replaceable source and accepts
 * nothing but a complete UUID; otherwise it empties the output and logs the reason. The user
 * system asks its source until it succeeds and then keeps the id, while the desktop source keeps
 * one in a folder.
 */
#include "Packages/zenk.game.user/Runtime/UserIdGetter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "Packages/zenk.game.user/Runtime/UserSystem.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using zenk::game::user::UserIdGetter;
using zenk::game::user::UserSystem;

TEST(UserIdTest, OnlyAUuidCountsAsAnIdentifier) {
    struct Case {
        const char* name;
        UserIdGetter::Source source;
        bool found;
        const char* line;
    };
    // An exception from the source is caught and its message ends up in the log line. The last
    // case shows that a valid UUID at the start is not enough: the whole text must match.
    const Case cases[] = {
        {"uuid", [] { return std::string("3f2b8c1e-9d4a-4e7b-8a6c-1b2d3e4f5a6b"); }, true, nullptr},
        {"zero", [] { return std::string(UserIdGetter::WrongUserId); }, false, "User id is wrong"},
        {"empty", [] { return std::string(); }, false, "User id is empty"},
        {"throwing", []() -> std::string { throw std::runtime_error("no bridge"); }, false,
         "Can't GetAndroidUserId: no bridge"},
        {"not a uuid", [] { return std::string("abc&x=1"); }, false, "User id is wrong"},
        {"uuid with a tail", [] { return std::string("3f2b8c1e-9d4a-4e7b-8a6c-1b2d3e4f5a6b/x"); }, false,
         "User id is wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        // A leftover value, to show that a failure empties the output instead of leaving it alone.
        std::string id = "stale";
        EXPECT_EQ(UserIdGetter::TryGetUserId(id, c.source), c.found);
        if (!c.found) {
            EXPECT_EQ(id, "");
            EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Texts());
        }
    }
}

TEST(UserIdTest, AFoundIdIsKeptAndAFailureIsAskedAgain) {
    int asks = 0;
    std::string answer;
    UserSystem users;
    // The source reads `answer` by reference, so the assignment further down changes what the next
    // ask returns.
    users.SetSource([&] {
        ++asks;
        return answer;
    });
    std::string id;
    EXPECT_FALSE(users.TryGetUserId(id));
    EXPECT_FALSE(users.TryGetUserId(id));
    EXPECT_EQ(asks, 2);
    EXPECT_FALSE(users.HasUserId());
    answer = "3f2b8c1e-9d4a-4e7b-8a6c-1b2d3e4f5a6b";
    EXPECT_TRUE(users.TryGetUserId(id));
    EXPECT_TRUE(users.TryGetUserId(id));
    // Two failures and one success make three asks. The fourth call is served from the kept id.
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(id, answer);
    EXPECT_TRUE(users.HasUserId());
}

TEST(UserIdTest, TheDesktopKeepsOneIdPerInstallAndLeavesAnUnreadableFileAlone) {
    testing_support::TempFolder folder;
    auto source = UserIdGetter::DesktopSource(folder.Path());
    std::string first;
    ASSERT_TRUE(UserIdGetter::TryGetUserId(first, source));
    std::string second;
    // A new source on the same folder acts like a restart: the folder is all that the two have in
    // common.
    ASSERT_TRUE(UserIdGetter::TryGetUserId(second, UserIdGetter::DesktopSource(folder.Path())));
    EXPECT_EQ(first, second);
    // In the 8-4-4-4-12 layout the hyphens before this spot are at 8 and 13, so index 14 is the
    // version digit, and 4 marks a random UUID.
    EXPECT_EQ(first[14], '4');

    testing_support::TempFolder broken;
    // A folder in the place of the id file can't be read as one. The getter must then fail and not
    // put a new id in its place.
    std::filesystem::create_directory(broken / "user-id");  // not a file
    std::string id;
    EXPECT_FALSE(UserIdGetter::TryGetUserId(id, UserIdGetter::DesktopSource(broken.Path())));
    EXPECT_TRUE(std::filesystem::is_directory(broken / "user-id"));
}

}  // namespace
