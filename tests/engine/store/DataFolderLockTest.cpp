/*
 * Checks that a data folder has one holder at a time, within a process and across processes, and
 * that obstacles in the way of the lock are reported as Failed with an error text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/store/DataFolderLock.h"
#include "tests/engine/store/TempFolder.h"

namespace eng {
namespace {

using Result = DataFolderLock::Result;

TEST(DataFolderLock, OneHolderAtATime) {
    test::TempFolder temp;
    const std::filesystem::path folder = temp.Path() / "undersea";
    DataFolderLock first;
    ASSERT_EQ(first.Acquire(folder), Result::Held);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // flock locks belong to the open file, so a second holder in this process is refused like another game.
    DataFolderLock second;
    std::string error;
    EXPECT_EQ(second.Acquire(folder, &error), Result::InUse);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(error, fmt::format("data folder {} is in use by another running game", folder.string()));

    // Another process is refused too, and gets the folder once the holder lets go.
    auto childResult = [&] {
        // The child opens the lock file anew, so it competes with the parent. It leaves through
        // _exit, which skips destructors, so the parent's temp folder is not removed by the child.
        const pid_t child = ::fork();
        if (child == 0) {
            DataFolderLock lock;
            ::_exit(static_cast<int>(lock.Acquire(folder)));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal has no exit code; it counts as Failed, which matches neither
        // expectation below.
        return WIFEXITED(status) ? static_cast<Result>(WEXITSTATUS(status)) : Result::Failed;
    };
    EXPECT_EQ(childResult(), Result::InUse);

    DataFolderLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    // Still refused: the move handed the lock over without letting go of it.
    EXPECT_EQ(second.Acquire(folder), Result::InUse);
    moved.Release();
    EXPECT_EQ(childResult(), Result::Held);
    // The child's lock ended with its process, so the folder is free again.
    EXPECT_EQ(second.Acquire(folder), Result::Held);
}

TEST(DataFolderLock, ALockFileThatIsNoFileFailsWithoutBlocking) {
    // Opening a FIFO can wait for its other end; the alarm then ends the process instead of
    // letting the test hang.
    test::TempFolder temp;
    ::alarm(60);
    ASSERT_EQ(::mkfifo((temp.Path() / DataFolderLock::FileName).c_str(), 0644), 0);
    DataFolderLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(temp.Path(), &error), Result::Failed);
    EXPECT_EQ(error, fmt::format("cannot lock {}/undersea.lock: it is a FIFO, not a regular file",
                                 temp.Path().string()));
    ::alarm(0);

    test::PlantFile(temp.Path() / "file", "x");
    EXPECT_EQ(lock.Acquire(temp.Path() / "file" / "undersea", &error), Result::Failed);
    // rfind from position 0 is a prefix test, as the system's own error text follows the
    // parenthesis.
    EXPECT_EQ(
        error.rfind(fmt::format("cannot create data folder {}/file/undersea (", temp.Path().string()), 0), 0u)
        << error;
}

}  // namespace
}  // namespace eng
