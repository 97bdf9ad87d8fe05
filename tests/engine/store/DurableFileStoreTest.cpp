#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"
#include "engine/store/DurableFileStore.h"
#include "tests/engine/store/TempFolder.h"

namespace eng {
namespace {

using test::PlantFile;
using test::ReadBytes;

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFFu);
    return bytes;
}

class DurableFileStoreTest : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return _folder.Path(); }
    std::string Current() const { return (Folder() / "prefs").string(); }
    std::string Previous() const { return (Folder() / "prefs.1").string(); }

    // Leaves "first" as the previous generation and "second" as the current one.
    void SaveTwoGenerations() {
        DurableFileStore store(Folder());
        store.SetString("save", "first");
        ASSERT_TRUE(store.Flush());
        store.SetString("save", "second");
        ASSERT_TRUE(store.Flush());
    }

    LogCapture _log;

private:
    test::TempFolder _folder;
};

TEST_F(DurableFileStoreTest, FlushKeepsThePreviousGeneration) {
    DurableFileStore store(Folder());
    for (int generation = 1; generation <= 3; ++generation) {
        store.SetInt("gen", generation);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 3);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "prefs.tmp"));

    std::filesystem::remove(Current());
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 2);
    EXPECT_TRUE(_log.Contains(fmt::format("Store file {} is missing; using {}", Current(), Previous())));
}

TEST_F(DurableFileStoreTest, UnreadableCurrentFileFallsBackToThePreviousGeneration) {
    struct Case {
        std::string name;
        // Damages the current file's bytes and returns the problem the log should name.
        std::function<std::string(std::string& bytes)> damage;
        bool remove = false;
    };
    const std::vector<Case> cases = {
        {"flipped byte",
         [](std::string& bytes) {
             bytes[bytes.size() - 2] ^= 0x01;
             return "is corrupt (checksum mismatch)";
         }},
        {"truncated",
         [](std::string& bytes) {
             std::string problem =
                 fmt::format("is corrupt (truncated: {} of {} bytes)", bytes.size() - 3, bytes.size());
             bytes.resize(bytes.size() - 3);
             return problem;
         }},
        {"truncated inside the header",
         [](std::string& bytes) {
             bytes.resize(20);
             return "is corrupt (truncated: 20 of at least 32 bytes)";
         }},
        {"empty",
         [](std::string& bytes) {
             bytes.clear();
             return "is corrupt (empty file)";
         }},
        {"garbage",
         [](std::string& bytes) {
             bytes = RandomBytes(1000, 7);
             return "is corrupt (not a store file)";
         }},
        {"bytes appended",
         [](std::string& bytes) {
             bytes += "abc";
             return "is corrupt (3 bytes after the end)";
         }},
        {"newer format",
         [](std::string& bytes) {
             bytes[8] = 2;
             return "is corrupt (format version 2 is not 1)";
         }},
        {"missing", [](std::string&) { return "is missing"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Current());
        std::filesystem::remove(Previous());
        SaveTwoGenerations();
        std::string damaged = ReadBytes(Current());
        std::string problem = c.damage(damaged);
        if (c.remove)
            std::filesystem::remove(Current());
        else
            PlantFile(Current(), damaged);
        const std::string previousBytes = ReadBytes(Previous());
        _log.Clear();

        DurableFileStore store(Folder());
        EXPECT_EQ(store.GetString("save"), "first");
        EXPECT_EQ(_log.Texts(LogLevel::Error),
                  std::vector<std::string>{
                      fmt::format("Store file {} {}; using {}", Current(), problem, Previous())});
        // Opening changes nothing on disk.
        EXPECT_EQ(std::filesystem::exists(Current()), !c.remove);
        if (!c.remove) {
            EXPECT_EQ(ReadBytes(Current()), damaged);
        }
        EXPECT_EQ(ReadBytes(Previous()), previousBytes);

        // The first flush puts a good current file back, without pushing out the good previous one.
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(ReadBytes(Previous()), previousBytes);
        _log.Clear();
        EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), "first");
        EXPECT_TRUE(_log.Texts(LogLevel::Error).empty());
    }
}

TEST_F(DurableFileStoreTest, BothGenerationsUnreadableStartsEmptyAndKeepsTheFiles) {
    SaveTwoGenerations();
    const std::string garbage = RandomBytes(500, 3);
    std::string truncated = ReadBytes(Previous());
    const std::size_t fullSize = truncated.size();
    truncated.resize(fullSize - 2);
    PlantFile(Current(), garbage);
    PlantFile(Previous(), truncated);

    DurableFileStore store(Folder());
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(
        _log.Texts(LogLevel::Error),
        std::vector<std::string>{fmt::format(
            "Store file {} is corrupt (not a store file) and {} is corrupt (truncated: {} of {} bytes); "
            "starting with an empty store, both files are kept",
            Current(), Previous(), truncated.size(), fullSize)});

    // A flush with nothing to write must not replace what may still be recovered by hand.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(Current()), garbage);
    EXPECT_EQ(ReadBytes(Previous()), truncated);

    // Only a flush that writes a good generation replaces the unreadable current file.
    store.SetInt("gen", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 1);
    EXPECT_EQ(ReadBytes(Previous()), truncated);
}

TEST_F(DurableFileStoreTest, MissingFolderIsCreatedByTheFirstFlush) {
    const std::filesystem::path folder = Folder() / "not" / "yet";
    DurableFileStore store(folder);
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_TRUE(_log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(folder));

    store.SetString("save", "abc");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(DurableFileStore(folder).GetString("save"), "abc");
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(DurableFileStoreTest, HugeValueRoundTrips) {
    const std::string save = RandomBytes(8 * 1024 * 1024, 11);
    DurableFileStore store(Folder());
    store.SetString("save", save);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), save);
}

TEST_F(DurableFileStoreTest, FailedFlushKeepsTheGoodFileAndRetries) {
    struct Case {
        std::string name;
        // Blocks the temp file's place in a way that fails even for root.
        std::function<void(const std::filesystem::path& temp)> block;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"a directory in the way",
         [](const std::filesystem::path& temp) { std::filesystem::create_directory(temp); },
         "creating {0}.tmp failed (Is a directory)"},
        {"disk full",
         [](const std::filesystem::path& temp) { std::filesystem::create_symlink("/dev/full", temp); },
         "writing {0}.tmp failed (No space left on device)"},
    };
    const std::filesystem::path temp = Folder() / "prefs.tmp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Current());
        std::filesystem::remove(Previous());
        SaveTwoGenerations();
        const std::string currentBytes = ReadBytes(Current());
        const std::string previousBytes = ReadBytes(Previous());
        c.block(temp);
        _log.Clear();

        DurableFileStore store(Folder());
        store.SetString("save", "third");
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(_log.Texts(LogLevel::Error),
                  std::vector<std::string>{fmt::format(
                      fmt::runtime("Cannot write {0}: " + c.failure + "; {0} is unchanged"), Current())});
        EXPECT_EQ(ReadBytes(Current()), currentBytes);
        EXPECT_EQ(ReadBytes(Previous()), previousBytes);
        EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), "second");

        // The store stays unflushed, so the next flush tries again.
        std::filesystem::remove(temp);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), "third");
    }
}

TEST_F(DurableFileStoreTest, FlushFailsInAReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    SaveTwoGenerations();
    const std::string currentBytes = ReadBytes(Current());
    ASSERT_EQ(::chmod(Folder().c_str(), 0555), 0);

    DurableFileStore store(Folder());
    store.SetString("save", "third");
    EXPECT_FALSE(store.Flush());
    ::chmod(Folder().c_str(), 0755);
    EXPECT_EQ(
        _log.Texts(LogLevel::Error),
        std::vector<std::string>{fmt::format("Cannot write {0}: creating {0}.tmp failed (Permission denied); "
                                             "{0} is unchanged",
                                             Current())});
    EXPECT_EQ(ReadBytes(Current()), currentBytes);
    EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), "second");
}

TEST_F(DurableFileStoreTest, FlushFailsWhenTheFolderIsAFile) {
    const std::filesystem::path folder = Folder() / "file";
    PlantFile(folder, "not a folder");
    DurableFileStore store(folder);
    _log.Clear();
    store.SetInt("gen", 1);
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(_log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(
        _log.Texts(LogLevel::Error)[0].rfind(fmt::format("Cannot write {}/prefs: creating folder {} failed (",
                                                         folder.string(), folder.string()),
                                             0),
        0u);
    EXPECT_EQ(ReadBytes(folder), "not a folder");
}

TEST_F(DurableFileStoreTest, NameThatIsNotAPlainFileNameKeepsTheStoreInMemory) {
    for (std::string name : {"", ".", "..", "../prefs", "sub/prefs"}) {
        SCOPED_TRACE(name);
        _log.Clear();
        DurableFileStore store(Folder() / "inner", name);
        EXPECT_EQ(_log.Texts(LogLevel::Error),
                  std::vector<std::string>{fmt::format(
                      "Store name '{}' is not a plain file name; the store stays in memory", name)});
        store.SetInt("gen", 1);
        EXPECT_EQ(store.GetInt("gen"), 1);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

}  // namespace
}  // namespace eng
