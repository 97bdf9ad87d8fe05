/*
 * Exercises a key-value store that keeps its data in a file with one older generation beside it.
 * The tests write real files to a temp folder, damage, block or replace them, open a new store on
 * the same folder and compare values, file bytes and exact log texts. Together they pin down the
 * order of fallback (current file, previous file, empty store), the rule that unreadable files are
 * set aside rather than written over, and the refusal to touch files of a newer format. Opening a
 * second store is how a test sees what really reached the disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"
#include "engine/store/DurableFileStore.h"
#include "engine/store/StoreFileFormat.h"
#include "tests/engine/store/TempFolder.h"

namespace eng {
namespace {

using test::PlantFile;
using test::ReadBytes;

// The output of mt19937 is fixed by the C++ standard, so the same seed gives the same bytes on
// each platform and a failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFFu);
    return bytes;
}

// GoogleTest builds a new fixture for each test, so files and captured log lines do not leak from
// one test to the next. Loops inside one test share both, which is why they remove files and clear
// the log themselves.
class DurableFileStoreTest : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return _folder.Path(); }
    // The name a store uses when it is given only a folder; the older generation adds ".1" and the
    // file being written adds ".tmp".
    std::string Current() const { return (Folder() / "prefs").string(); }
    std::string Previous() const { return (Folder() / "prefs.1").string(); }

    // Leaves "first" as the previous generation and "second" as the current one.
    void SaveTwoGenerations() {
        // Expects neither generation to be there already, or to be readable if it is. The value
        // must change between the flushes, so that the second one has something to write and moves
        // "first" to prefs.1. A failing ASSERT here only leaves this helper, not the calling test.
        DurableFileStore store(Folder());
        store.SetString("save", "first");
        ASSERT_TRUE(store.Flush());
        store.SetString("save", "second");
        ASSERT_TRUE(store.Flush());
    }

    // The files set aside so far, oldest first.
    std::vector<std::filesystem::path> SetAsideFiles() const {
        std::vector<std::filesystem::path> found;
        // rfind from position 0 makes this a prefix test, so prefs, prefs.1 and prefs.tmp are
        // passed over.
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            if (entry.path().filename().string().rfind("prefs.unreadable-", 0) == 0)
                found.push_back(entry.path());
        // A directory iterator gives no fixed order. The names carry a time of fixed width, so
        // sorting them as text sorts them by time.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Captures from before the first store is opened. Tests that compare whole lists of messages
    // call Clear first, to drop what their setup logged.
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
    // After three flushes prefs holds 3 and prefs.1 holds 2; generation 1 is gone.
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 3);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "prefs.tmp"));

    // Without the current file the store must answer from prefs.1, and must say so in the log.
    std::filesystem::remove(Current());
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 2);
    EXPECT_TRUE(_log.Contains(fmt::format("Store file {} is missing; using {}", Current(), Previous())));
}

// Each case spoils only the current file, in a different way, and runs through the same steps:
// open, compare, flush, reopen. The problem text a case returns appears both in the message on
// opening and in the one on setting the file aside.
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
             // The second byte from the end lies in the payload behind the 32-byte header, so the
             // header still parses and only the checksum can notice the change.
             bytes[bytes.size() - 2] ^= 0x01;
             return "is corrupt (checksum mismatch)";
         }},
        {"truncated",
         [](std::string& bytes) {
             // The text is built before the resize because it names both the shortened and the
             // full size.
             std::string problem =
                 fmt::format("is corrupt (truncated: {} of {} bytes)", bytes.size() - 3, bytes.size());
             bytes.resize(bytes.size() - 3);
             return problem;
         }},
        {"truncated inside the header",
         [](std::string& bytes) {
             // 20 bytes are less than the header, so the full length cannot be known and the
             // message gives the minimum instead.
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
        // A flipped bit in the version is damage, not a file from a newer build.
        {"version bit flipped",
         [](std::string& bytes) {
             // Byte 8 holds the format version. The checksum is left as it was, so the version is
             // not believed and the file counts as corrupt; compare the repaired checksum in
             // NewerFormatIsNeitherLoadedNorWrittenOver.
             bytes[8] = 3;
             return "is corrupt (checksum mismatch)";
         }},
        {"missing", [](std::string&) { return "is missing"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both generations go first, so that SaveTwoGenerations starts from an empty folder and
        // not from the files of the case before.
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
        // Comparing the whole list, not just searching it, also proves that the fallback logs a
        // single error.
        EXPECT_EQ(_log.Texts(LogLevel::Error),
                  std::vector<std::string>{
                      fmt::format("Store file {} {}; using {}", Current(), problem, Previous())});
        // Opening changes nothing on disk.
        EXPECT_EQ(std::filesystem::exists(Current()), !c.remove);
        if (!c.remove) {
            EXPECT_EQ(ReadBytes(Current()), damaged);
        }
        EXPECT_EQ(ReadBytes(Previous()), previousBytes);

        // The first flush puts a good current file back, without pushing out the good previous one, and
        // keeps the unreadable file beside it under another name.
        ASSERT_TRUE(store.Flush());
        // No value was set before this flush: falling back is enough to make the store write. Had
        // it rotated as usual, the bad file would have become prefs.1 and replaced the only good
        // copy.
        EXPECT_EQ(ReadBytes(Previous()), previousBytes);
        const std::vector<std::filesystem::path> asides = SetAsideFiles();
        if (c.remove) {
            EXPECT_TRUE(asides.empty());
        } else {
            ASSERT_EQ(asides.size(), 1u);
            EXPECT_EQ(ReadBytes(asides[0]), damaged);
            EXPECT_TRUE(
                _log.Contains(fmt::format("Store file {} {}; set aside as {} so that no save is written "
                                          "over it",
                                          Current(), problem, asides[0].string())));
            // Removed so that the next case again finds exactly one file set aside.
            std::filesystem::remove(asides[0]);
        }
        _log.Clear();
        // A new store that reads the value without an error shows that the rewritten current file
        // is whole.
        EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), "first");
        EXPECT_TRUE(_log.Texts(LogLevel::Error).empty());
    }
}

TEST_F(DurableFileStoreTest, BothGenerationsUnreadableStartsEmptyAndKeepsTheFiles) {
    SaveTwoGenerations();
    const std::string garbage = RandomBytes(500, 3);
    std::string truncated = ReadBytes(Previous());
    const std::size_t fullSize = truncated.size();
    // Two bytes are missing from the end, while the header still announces fullSize; the expected
    // message quotes both numbers.
    truncated.resize(fullSize - 2);
    PlantFile(Current(), garbage);
    PlantFile(Previous(), truncated);

    DurableFileStore store(Folder());
    // Values from a damaged file must not leak through: the key is absent rather than half read.
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(
        _log.Texts(LogLevel::Error),
        std::vector<std::string>{fmt::format(
            "Store file {} is corrupt (not a store file) and {} is corrupt (truncated: {} of {} bytes); "
            "starting with an empty store, both files are kept",
            Current(), Previous(), truncated.size(), fullSize)});

    // A flush with nothing to write must not replace what may still be recovered by hand.
    ASSERT_TRUE(store.Flush());
    // Unlike after a fallback to a good generation, starting empty does not count as a change, so
    // this flush succeeds without writing.
    EXPECT_EQ(ReadBytes(Current()), garbage);
    EXPECT_EQ(ReadBytes(Previous()), truncated);

    // A flush that writes a good generation sets the unreadable current file aside; the next one, which
    // keeps a previous generation, sets the unreadable previous file aside instead of renaming over it.
    store.SetInt("gen", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 1);
    // Only the current file's place was needed, so the truncated previous file has not moved yet.
    EXPECT_EQ(ReadBytes(Previous()), truncated);
    ASSERT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_EQ(ReadBytes(SetAsideFiles()[0]), garbage);

    store.SetInt("gen", 2);
    ASSERT_TRUE(store.Flush());
    std::vector<std::string> kept;
    // Collects contents instead of names, and sorts them, because the order of the two names
    // depends on file times this test does not control.
    for (const auto& path : SetAsideFiles()) kept.push_back(ReadBytes(path));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = {garbage, truncated};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 2);
    // With generation 2 removed, the store must find generation 1 in prefs.1, which proves that
    // the rotation went on normally after the bad file was moved away.
    std::filesystem::remove(Current());
    EXPECT_EQ(DurableFileStore(Folder()).GetInt("gen"), 1);
}

TEST_F(DurableFileStoreTest, SetAsideFilesAreNamedByTheirTimeAndOnlyTheLastFewAreKept) {
    std::vector<std::string> planted;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // A different seed per round gives each file its own bytes, so a later comparison can tell
        // which round a kept file came from.
        const std::string garbage = RandomBytes(64, 100 + round);
        planted.push_back(garbage);
        PlantFile(Current(), garbage);
        // 2026-01-0N 10:00:00 UTC
        const timespec times[2] = {{0, UTIME_OMIT}, {1767261600 + round * 86400, 0}};
        // The set-aside name is taken from the file's modification time, not from the clock, so
        // setting that time makes the name predictable. UTIME_OMIT leaves the access time alone.
        ASSERT_EQ(::utimensat(AT_FDCWD, Current().c_str(), times, 0), 0);
        DurableFileStore store(Folder());
        store.SetInt("round", round);
        ASSERT_TRUE(store.Flush());
        EXPECT_TRUE(
            std::filesystem::exists(Folder() / fmt::format("prefs.unreadable-2026010{}-100000", round + 1)));
    }
    const std::vector<std::filesystem::path> asides = SetAsideFiles();
    ASSERT_EQ(asides.size(), DurableFileStore::KeptSetAsideFiles);
    // Rounds 0 to 4 carry days 1 to 5, and the last three stay. So index 0 is day 3, planted in
    // round 2, and index 2 is day 5, planted in round 4.
    for (std::size_t i = 0; i < asides.size(); ++i) {
        EXPECT_EQ(asides[i].filename().string(), fmt::format("prefs.unreadable-2026010{}-100000", i + 3));
        EXPECT_EQ(ReadBytes(asides[i]), planted[i + 2]);
    }
    EXPECT_TRUE(
        _log.Contains(fmt::format("Removed {}/prefs.unreadable-20260101-100000: only the last 3 "
                                  "unreadable store files are kept",
                                  Folder().string())));

    // Two files of the same second do not take each other's place.
    for (const auto& path : asides) std::filesystem::remove(path);
    PlantFile(Folder() / "prefs.unreadable-20260101-100000", "older");
    PlantFile(Current(), "one");
    // The same second as the file planted above, so both would get the same name.
    const timespec same[2] = {{0, UTIME_OMIT}, {1767261600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Current().c_str(), same, 0), 0);
    {
        DurableFileStore store(Folder());
        store.SetInt("x", 1);
        ASSERT_TRUE(store.Flush());
    }
    // The file that was there first keeps its name and bytes; the newcomer gets the suffix "-2".
    EXPECT_EQ(ReadBytes(Folder() / "prefs.unreadable-20260101-100000"), "older");
    EXPECT_EQ(ReadBytes(Folder() / "prefs.unreadable-20260101-100000-2"), "one");
}

TEST_F(DurableFileStoreTest, NewerFormatIsNeitherLoadedNorWrittenOver) {
    // A whole file of format 2: same header, checksum repaired.
    auto newer = [](std::string bytes) {
        bytes[8] = 2;
        // The checksum runs over the first 24 bytes and goes on over the payload from byte 32.
        // Bytes 24 to 31, where the checksum itself is stored, are left out.
        const std::uint32_t crc =
            Crc32(std::string_view(bytes).substr(32), Crc32(std::string_view(bytes).substr(0, 24)));
        // Stored with the lowest byte first: 0x11223344 becomes 44 33 22 11 in bytes 24 to 27.
        for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
        return bytes;
    };
    struct Case {
        std::string name;
        bool current;  // which generation a newer build wrote
    };
    // A newer file in either place stops the store. In the second case the current file is
    // readable, yet it is not loaded either, since later flushes would push out the newer previous
    // file.
    for (const Case& c : {Case{"current", true}, Case{"previous", false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Current());
        std::filesystem::remove(Previous());
        SaveTwoGenerations();
        const std::string path = c.current ? Current() : Previous();
        PlantFile(path, newer(ReadBytes(path)));
        const std::string currentBytes = ReadBytes(Current());
        const std::string previousBytes = ReadBytes(Previous());
        const std::string message = fmt::format(
            "Store file {} was written by a newer version of the game (store format 2, this build reads 1); "
            "it is left untouched",
            path);
        // The static check gives the same text without opening a store, so a caller can ask before
        // it creates one.
        EXPECT_EQ(DurableFileStore::FindNewerFormat(Folder()), message);
        _log.Clear();

        DurableFileStore store(Folder());
        EXPECT_TRUE(store.IsNewerFormat());
        EXPECT_FALSE(store.HasKey("save"));
        EXPECT_EQ(_log.Texts(LogLevel::Error), std::vector<std::string>{message});
        store.SetString("save", "older build");
        // Both flushes must fail, yet the reason is logged once, so a game that saves often does
        // not fill its log.
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(_log.Count(fmt::format("Not writing {}: {}", Current(), message)), 1);
        EXPECT_EQ(ReadBytes(Current()), currentBytes);
        EXPECT_EQ(ReadBytes(Previous()), previousBytes);
        EXPECT_TRUE(SetAsideFiles().empty());
    }

    // Damage on top of a newer version is damage: the store falls back as for any corrupt file.
    std::filesystem::remove(Current());
    std::filesystem::remove(Previous());
    SaveTwoGenerations();
    std::string damaged = newer(ReadBytes(Current()));
    // Flips a payload bit after the checksum was repaired, so version 2 stands in a file that no
    // longer matches its sum.
    damaged.back() ^= 0x10;
    PlantFile(Current(), damaged);
    EXPECT_EQ(DurableFileStore::FindNewerFormat(Folder()), std::nullopt);
    DurableFileStore store(Folder());
    EXPECT_FALSE(store.IsNewerFormat());
    EXPECT_EQ(store.GetString("save"), "first");
}

TEST_F(DurableFileStoreTest, AnythingButARegularFileIsUnreadableAndNeverBlocks) {
    // A FIFO used to hold the open for ever; this turns a hang into a failure.
    ::alarm(60);
    struct Case {
        std::string name;
        // An ASSERT inside a plant function leaves only that function; the test itself goes on.
        std::function<void(const std::filesystem::path&)> plant;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "cannot be read (it is a FIFO, not a regular file)"},
        {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
         "cannot be read (it is a folder, not a regular file)"},
        {"character device",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "cannot be read (it is a character device, not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole folder, as a set-aside file of the case before would spoil the count of
        // one below. For a symlink, remove_all deletes the link and not its target.
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        SaveTwoGenerations();
        std::filesystem::remove(Current());
        c.plant(Current());
        _log.Clear();

        DurableFileStore store(Folder());
        EXPECT_EQ(store.GetString("save"), "first");
        EXPECT_EQ(_log.Texts(LogLevel::Error),
                  std::vector<std::string>{
                      fmt::format("Store file {} {}; using {}", Current(), c.problem, Previous())});
        ASSERT_TRUE(store.Flush());
        // SetAsideFiles goes by name alone, so a FIFO, a folder or a symlink that was moved away
        // is counted too.
        ASSERT_EQ(SetAsideFiles().size(), 1u);
        EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), "first");
    }

    // A FIFO in the temp file's place fails the write instead of waiting for a reader.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    SaveTwoGenerations();
    ASSERT_EQ(::mkfifo((Folder() / "prefs.tmp").c_str(), 0644), 0);
    DurableFileStore store(Folder());
    store.SetString("save", "third");
    EXPECT_FALSE(store.Flush());
    // The failed write came before any rotation, so the current generation still answers.
    EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), "second");
    ::alarm(0);
}

TEST_F(DurableFileStoreTest, FileWithoutReadPermissionIsSetAside) {
    // Root may read a file whatever its mode, so the chmod below would have no effect.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    SaveTwoGenerations();
    ASSERT_EQ(::chmod(Current().c_str(), 0), 0);
    DurableFileStore store(Folder());
    EXPECT_EQ(store.GetString("save"), "first");
    EXPECT_TRUE(_log.Contains(
        fmt::format("Store file {} cannot be read (Permission denied); using {}", Current(), Previous())));
    // Renaming a file needs rights on its folder, not on the file, so even an unreadable file can
    // be moved.
    ASSERT_TRUE(store.Flush());
    ASSERT_EQ(SetAsideFiles().size(), 1u);
    ::chmod(SetAsideFiles()[0].c_str(), 0644);
    // Once readable again, the set-aside file is opened as a store of its own, by folder and name.
    // It still holds "second", so nothing was lost by moving it.
    EXPECT_EQ(DurableFileStore(SetAsideFiles()[0].parent_path(), SetAsideFiles()[0].filename().string())
                  .GetString("save"),
              "second");
}

TEST_F(DurableFileStoreTest, MissingFolderIsCreatedByTheFirstFlush) {
    const std::filesystem::path folder = Folder() / "not" / "yet";
    DurableFileStore store(folder);
    // A folder that does not exist is a normal first start: the store is empty, logs nothing and
    // leaves the disk alone until a flush has something to write.
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_TRUE(_log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(folder));

    store.SetString("save", "abc");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(DurableFileStore(folder).GetString("save"), "abc");
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(DurableFileStoreTest, HugeValueRoundTrips) {
    // 8 MiB of random bytes, zeros and newlines among them, so neither text handling nor a small
    // fixed buffer would pass.
    const std::string save = RandomBytes(8 * 1024 * 1024, 11);
    DurableFileStore store(Folder());
    store.SetString("save", save);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(DurableFileStore(Folder()).GetString("save"), save);
}

// Each case blocks the temp file, checks that the failed flush changed neither generation, then
// clears the way and flushes again with the same store object.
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
        // The failure text has its own {0} placeholders, so the format string is joined at run
        // time and needs fmt::runtime; {0} becomes the current file's path throughout.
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
    // Without write permission on the folder no temp file can be created, though the existing
    // files can still be read.
    ASSERT_EQ(::chmod(Folder().c_str(), 0555), 0);

    DurableFileStore store(Folder());
    store.SetString("save", "third");
    // EXPECT and not ASSERT, so that the folder gets its permissions back below even if this
    // fails; the checks and the cleanup need them.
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
    // Drops what opening the store may have logged; only the flush is examined here.
    _log.Clear();
    store.SetInt("gen", 1);
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(_log.Texts(LogLevel::Error).size(), 1u);
    // A prefix test again, because the reason in parentheses comes from the system.
    EXPECT_EQ(
        _log.Texts(LogLevel::Error)[0].rfind(fmt::format("Cannot write {}/prefs: creating folder {} failed (",
                                                         folder.string(), folder.string()),
                                             0),
        0u);
    EXPECT_EQ(ReadBytes(folder), "not a folder");
}

TEST_F(DurableFileStoreTest, NameThatIsNotAPlainFileNameKeepsTheStoreInMemory) {
    // With "../prefs" the file would land outside the store's own folder, in Folder() itself,
    // where the last check would see it.
    for (std::string name : {"", ".", "..", "../prefs", "sub/prefs"}) {
        SCOPED_TRACE(name);
        _log.Clear();
        DurableFileStore store(Folder() / "inner", name);
        EXPECT_EQ(_log.Texts(LogLevel::Error),
                  std::vector<std::string>{fmt::format(
                      "Store name '{}' is not a plain file name; the store stays in memory", name)});
        store.SetInt("gen", 1);
        EXPECT_EQ(store.GetInt("gen"), 1);
        // Values work in memory as usual, but Flush reports false so that a caller does not take
        // them for saved.
        EXPECT_FALSE(store.Flush());
    }
    // Not even the folder "inner" was created.
    EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

}  // namespace
}  // namespace eng
