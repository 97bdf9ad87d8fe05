/*
 * Runs the built game as a child process on throwaway data folders and checks what it prints, how
 * it exits and which store files it leaves behind. A typical test makes a Folder, lets two
 * headless runs fill it with a current and a previous generation, changes bytes on disk directly
 * and then starts the program again. Expected messages are compared word for word, so the wording
 * of the store's errors is part of what is tested. Engine code is called in-process to read files,
 * recompute a checksum and hold the folder lock.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/store/DataFolderLock.h"
#include "engine/store/DurableFile.h"
#include "engine/store/DurableFileStore.h"
#include "engine/store/StoreFileFormat.h"

namespace {

struct RunOutcome {
    int exitCode = -1;
    std::string out;
};

// The real executable on `dataDir`; a run that hangs is cut off after a minute and reads as exit 124.
RunOutcome Undersea(const std::filesystem::path& dataDir, const std::string& arguments) {
    RunOutcome result;
    // The single quotes keep the shell from splitting the two paths. `arguments` goes in unquoted
    // so that it can carry several words, so a caller that passes a path in it has to quote that
    // path itself.
    const std::string command = fmt::format("timeout 60 '{}' --data-dir '{}' {} 2>&1", UNDERSEA_EXECUTABLE,
                                            dataDir.string(), arguments);
    FILE* pipe = popen(command.c_str(), "r");
    // exitCode stays -1 here, a value that no test expects.
    if (!pipe) return result;
    char buffer[4096];
    // The pipe is read to its end before pclose, so a child with much to say neither blocks on a
    // full pipe nor writes into a closed one.
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    // pclose waits for the child and gives a wait status, not an exit code, hence the unpacking
    // below; death by a signal reads as -1.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A fresh directory that is deleted with all its contents at the end of the scope. Pass it by
// reference: a copy would delete the directory when it dies.
struct Folder {
    std::filesystem::path path;
    Folder() {
        // mkdtemp overwrites the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/undersea_data_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string Current() const { return (path / "prefs").string(); }
    std::string Previous() const { return (path / "prefs.1").string(); }
};

std::string Bytes(const std::filesystem::path& path) {
    return eng::ReadWholeFile(path).bytes;
}

void Plant(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next run opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Two generations as two runs of the game leave them.
void TwoRuns(const Folder& folder) {
    ASSERT_EQ(Undersea(folder.path, "--headless").exitCode, 0);
    ASSERT_EQ(Undersea(folder.path, "--headless").exitCode, 0);
    // The fallback tests need prefs.1 as the file to fall back to. A failed ASSERT leaves just
    // this helper, not the test that called it.
    ASSERT_TRUE(std::filesystem::exists(folder.Previous()));
}

TEST(DataFolderTest, AGameOnADamagedStoreSaysSoOnStdoutAndKeepsTheDamagedFile) {
    struct Case {
        std::string name;
        std::function<void(const Folder&)> damage;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"bit flip",
         [](const Folder& f) {
             std::string bytes = Bytes(f.Current());
             // Flips a single bit, for example 0x41 to 0x45. The length stays the same, so the
             // checksum has to notice the damage.
             bytes[bytes.size() / 2] ^= 0x04;
             Plant(f.Current(), bytes);
         },
         "is corrupt (checksum mismatch)"},
        {"FIFO",
         [](const Folder& f) {
             std::filesystem::remove(f.Current());
             // Opening a FIFO for reading normally blocks until a writer comes, so a store that
             // did not look at the file type first would hang until the timeout.
             ASSERT_EQ(::mkfifo(f.Current().c_str(), 0644), 0);
         },
         "cannot be read (it is a FIFO, not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        TwoRuns(folder);
        c.damage(folder);
        // Taken after the damage and before the run, to show that falling back to prefs.1 does not
        // change it.
        const std::string previousBytes = Bytes(folder.Previous());

        const RunOutcome run = Undersea(folder.path, "--headless");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find(fmt::format("[0] ERROR Store file {} {}; using {}\n", folder.Current(),
                                           c.problem, folder.Previous())),
                  std::string::npos)
            << run.out;
        // The text stops at the hyphen, so the rest of the new file name is left open.
        const std::string asideLine = fmt::format("ERROR Store file {} {}; set aside as {}/prefs.unreadable-",
                                                  folder.Current(), c.problem, folder.path.string());
        EXPECT_NE(run.out.find(asideLine), std::string::npos) << run.out;
        EXPECT_EQ(Bytes(folder.Previous()), previousBytes);
    }
}

TEST(DataFolderTest, PrintingAndImportingASaveSayWhatTheStoreFound) {
    Folder folder;
    TwoRuns(folder);
    std::string bytes = Bytes(folder.Current());
    bytes[bytes.size() / 2] ^= 0x04;
    Plant(folder.Current(), bytes);
    const std::string fallback =
        fmt::format("undersea: ERROR Store file {} is corrupt (checksum mismatch); using {}\n",
                    folder.Current(), folder.Previous());
    const RunOutcome printed = Undersea(folder.path, "--print-save");
    EXPECT_EQ(printed.exitCode, 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this line.
    EXPECT_EQ(printed.out.rfind(fallback, 0), 0u) << printed.out;

    const std::filesystem::path save = folder.path / "save.json";
    Plant(save, R"({"PP":1})");
    // The warning is expected again, which also shows that printing left the damaged prefs in
    // place. Importing writes to the store, and there the file is set aside.
    const RunOutcome imported = Undersea(folder.path, "--import-save '" + save.string() + "'");
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_EQ(imported.out.rfind(fallback, 0), 0u) << imported.out;
    EXPECT_NE(imported.out.find("; set aside as "), std::string::npos) << imported.out;
    // Comparing the whole output proves that the import replaced the save and that the warning is
    // gone.
    EXPECT_EQ(Undersea(folder.path, "--print-save").out, "{\"PP\":1}\n");
}

TEST(DataFolderTest, ASecondGameOnTheSameFolderIsRefused) {
    Folder folder;
    eng::DataFolderLock held;
    // The lock is held by the test process, so the child meets a lock that truly belongs to
    // another process.
    ASSERT_EQ(held.Acquire(folder.path), eng::DataFolderLock::Result::Held);
    // The import file does not exist, yet the folder message must be the entire output, so the
    // lock has to be checked before that file is complained about.
    for (const char* arguments : {"--headless", "--import-save /nonexistent.json"}) {
        SCOPED_TRACE(arguments);
        const RunOutcome run = Undersea(folder.path, arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, fmt::format("undersea: data folder {} is in use by another running game; close it "
                                       "first or choose another --data-dir\n",
                                       folder.path.string()));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Current()));
    // Reading a save does not need the folder to itself.
    EXPECT_EQ(Undersea(folder.path, "--print-save").out, "There is no save in the store.\n");
    held.Release();
    EXPECT_EQ(Undersea(folder.path, "--headless").exitCode, 0);
}

TEST(DataFolderTest, AnOlderBuildRefusesAFolderANewerOneWrote) {
    Folder folder;
    TwoRuns(folder);
    // The current generation as a later build would write it: a whole file of store format 2.
    std::string bytes = Bytes(folder.Current());
    bytes[8] = 2;
    // The checksum covers bytes 0 to 23 and everything from 32 on, with the first result seeding
    // the second. It must be redone after the change to byte 8, or the file would read as corrupt
    // instead of newer.
    const std::uint32_t crc =
        eng::Crc32(std::string_view(bytes).substr(32), eng::Crc32(std::string_view(bytes).substr(0, 24)));
    // Stored with the lowest byte first: 0x11223344 becomes 44 33 22 11 in bytes 24 to 27.
    for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
    Plant(folder.Current(), bytes);
    const std::string previousBytes = Bytes(folder.Previous());

    for (const char* arguments : {"--headless", "--print-save"}) {
        SCOPED_TRACE(arguments);
        const RunOutcome run = Undersea(folder.path, arguments);
        // Unlike a corrupt file, a newer one does not lead to a fallback to prefs.1: the run
        // stops, and both generations must stay byte for byte the same.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, fmt::format("undersea: Store file {} was written by a newer version of the game "
                                       "(store format 2, this build reads 1); it is left untouched; this "
                                       "build refuses to start on that data folder\n",
                                       folder.Current()));
    }
    EXPECT_EQ(Bytes(folder.Current()), bytes);
    EXPECT_EQ(Bytes(folder.Previous()), previousBytes);
}

}  // namespace
