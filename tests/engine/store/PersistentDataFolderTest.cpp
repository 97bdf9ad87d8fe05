/*
 * Checks which default path a data folder picks, which relative names it accepts, and what its
 * file calls return and log. The first two tests compare path values only. The other three work
 * inside a fresh TempFolder with a LogCapture running, so the error lines, or the lack of them,
 * are part of the expected result. Create has to succeed before the tests that write go on to
 * their file calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/PersistentDataFolder.h"
#include "tests/engine/store/TempFolder.h"

namespace eng {
namespace {

using namespace std::string_literals;

// An absolute first argument wins. A relative one counts as if it were empty, so the home
// directory decides, and without an absolute home either the result is an empty path.
TEST(PersistentDataFolder, DefaultPathFollowsTheBaseDirectoryRules) {
    struct Case {
        std::string xdgDataHome;
        std::string home;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases = {
        {"/data/home", "/home/diver", "/data/home/undersea"},
        {"", "/home/diver", "/home/diver/.local/share/undersea"},
        {"relative/data", "/home/diver", "/home/diver/.local/share/undersea"},
        {"", "", ""},
        {"", "relative", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome + " | " + c.home);
        EXPECT_EQ(PersistentDataFolder::DefaultPath(c.xdgDataHome, c.home), c.expected);
    }
}

TEST(PersistentDataFolder, ResolveKeepsNamesInsideTheFolder) {
    const PersistentDataFolder folder("/data/undersea");
    struct Case {
        std::string relative;
        std::filesystem::path expected;
    };
    // An empty path is how Resolve refuses a name. Only a whole ".." component is refused, so
    // "..hidden" passes, while "OurGames/.." fails even though it would land on the folder itself.
    // The s suffix on the NUL case keeps the bytes after the NUL; a plain literal would test just
    // "nul".
    const std::vector<Case> cases = {
        {"analytics.jsonl", "/data/undersea/analytics.jsonl"},
        {"ZenkCrossPromo/catalog.txt", "/data/undersea/ZenkCrossPromo/catalog.txt"},
        {"..hidden", "/data/undersea/..hidden"},
        {"", ""},
        {"/etc/passwd", ""},
        {"..", ""},
        {"../escape", ""},
        {"OurGames/../../escape", ""},
        {"OurGames/..", ""},
        {"./catalog.txt", ""},
        {"OurGames//catalog.txt", ""},
        {"OurGames/", ""},
        {"nul\0name"s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(folder.Resolve(c.relative), c.expected);
    }
}

TEST(PersistentDataFolder, WritesReadsAndDeletesFilesInSubfolders) {
    test::TempFolder temp;
    LogCapture log;
    const PersistentDataFolder folder(temp.Path() / "undersea");
    ASSERT_TRUE(folder.Create());
    // The s suffix keeps all 16 bytes. Without it the string would end at the first NUL, after 8
    // bytes, and binary content would go untested.
    const std::string image = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s;

    EXPECT_FALSE(folder.FileExists("OurGames/1.png"));
    EXPECT_EQ(folder.ReadFile("OurGames/1.png"), std::nullopt);
    ASSERT_TRUE(folder.WriteFile("OurGames/1.png", image));
    EXPECT_TRUE(folder.FileExists("OurGames/1.png"));
    EXPECT_EQ(folder.ReadFile("OurGames/1.png"), image);

    // Replacing 16 bytes with 5 shows that no tail of the old content stays behind, and that the
    // temporary name beside the file is gone once the write returns.
    ASSERT_TRUE(folder.WriteFile("OurGames/1.png", "short"));
    EXPECT_EQ(folder.ReadFile("OurGames/1.png"), "short");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "undersea" / "OurGames" / "1.png.tmp"));

    EXPECT_TRUE(folder.DeleteFile("OurGames/1.png"));
    EXPECT_FALSE(folder.FileExists("OurGames/1.png"));
    // Deleting a file that is already gone counts as success.
    EXPECT_TRUE(folder.DeleteFile("OurGames/1.png"));
    // Asking for, reading or deleting an absent file is a normal case and must not log anything.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PersistentDataFolder, RefusesNamesThatLeaveTheFolder) {
    test::TempFolder temp;
    LogCapture log;
    const PersistentDataFolder folder(temp.Path() / "undersea");
    ASSERT_TRUE(folder.Create());

    EXPECT_FALSE(folder.WriteFile("../escape.txt", "x"));
    EXPECT_EQ(folder.ReadFile("/etc/hostname"), std::nullopt);
    // This name leads back to the data folder itself by way of its parent, and is still refused;
    // the folder must exist afterwards.
    EXPECT_FALSE(folder.DeleteFile("../undersea"));
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            fmt::format("'../escape.txt' is not a file name inside data folder {}", folder.Root().string()),
            fmt::format("'/etc/hostname' is not a file name inside data folder {}", folder.Root().string()),
            fmt::format("'../undersea' is not a file name inside data folder {}", folder.Root().string()),
        }));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escape.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Root()));
}

TEST(PersistentDataFolder, CreateReportsAFolderThatCannotBeMade) {
    test::TempFolder temp;
    // A regular file stands where a parent directory is needed, so creation fails whatever
    // permissions the test runs with.
    test::PlantFile(temp.Path() / "file", "x");
    LogCapture log;
    const PersistentDataFolder folder(temp.Path() / "file" / "undersea");
    EXPECT_FALSE(folder.Create());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test. The system's own reason after the colon is left open.
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind(
                  fmt::format("Cannot create data folder {}: ", folder.Root().string()), 0),
              0u);
}

}  // namespace
}  // namespace eng
