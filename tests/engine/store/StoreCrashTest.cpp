/*
 * Starts a writer process again and again on one store folder, kills it after a random delay, and
 * checks what a newly opened store finds there. The writer reports through a pipe: first the
 * generation it loaded, then each generation whose flush returned. RunAndKill collects these
 * numbers in a WriterRun, and the test compares them with the store's content. Rounds build on
 * each other, since every writer continues from the files the previous kill left behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/DurableFileStore.h"
#include "tests/engine/store/CrashSave.h"
#include "tests/engine/store/TempFolder.h"

// POSIX leaves this declaration to the program; it is used to give the writer the environment of
// the test.
extern char** environ;

namespace eng {
namespace {

// One run of the writer: started, given time to flush, then killed without warning.
struct WriterRun {
    bool started = false;
    std::uint64_t startGeneration = 0;
    // Equals startGeneration when the writer was killed before it reported a flush.
    std::uint64_t lastAcknowledged = 0;
    int acknowledged = 0;
    // Empty when the writer started and died by the SIGKILL sent to it.
    std::string problem;
};

// Reads one 8-byte number, lowest byte first, to match Report in the writer. A pipe may deliver
// fewer bytes than asked, hence the loop. Returns false at the end of the pipe or on an error,
// leaving value unchanged even if part of a number had arrived.
bool ReadNumber(int fd, std::uint64_t& value) {
    unsigned char bytes[8];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    value = 0;
    for (int i = 0; i < 8; ++i) value |= std::uint64_t(bytes[i]) << (8 * i);
    return true;
}

WriterRun RunAndKill(const std::filesystem::path& folder, std::uint64_t seed,
                     std::chrono::microseconds delay) {
    WriterRun run;
    int fds[2];
    // Both ends start as close-on-exec, so the writer does not inherit the read end.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        run.problem = "pipe failed";
        return run;
    }
    ::fcntl(fds[1], F_SETFD, 0);  // only the write end goes to the writer

    std::string fdText = std::to_string(fds[1]);
    std::string seedText = std::to_string(seed);
    std::string folderText = folder.string();
    char* args[] = {const_cast<char*>(STORE_CRASH_WRITER), folderText.data(), seedText.data(), fdText.data(),
                    nullptr};
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, STORE_CRASH_WRITER, nullptr, nullptr, args, environ);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        run.problem = fmt::format("cannot start {}", STORE_CRASH_WRITER);
        return run;
    }

    // Time only the flush loop, not the program's start-up.
    pollfd ready{fds[0], POLLIN, 0};
    // Waits up to 20 seconds for the first number. If the writer dies early, poll also wakes, but
    // ReadNumber then fails and started stays false.
    if (::poll(&ready, 1, 20000) == 1 && ReadNumber(fds[0], run.startGeneration)) {
        run.started = true;
        std::this_thread::sleep_for(delay);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    // Once this returns the writer is gone, so it can no longer touch the store files or the pipe.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        run.problem = fmt::format("the writer ended by itself (status {})", status);
    else if (!run.started)
        run.problem = "the writer did not start";

    run.lastAcknowledged = run.startGeneration;
    // Numbers already in the pipe outlive the writer. The loop ends because both copies of the
    // write end are closed by now, the parent's straight after the spawn and the writer's by its
    // death.
    for (std::uint64_t generation = 0; ReadNumber(fds[0], generation);) {
        run.lastAcknowledged = generation;
        ++run.acknowledged;
    }
    ::close(fds[0]);
    return run;
}

TEST(StoreCrash, KillAtAnyInstantLeavesTheLastFlushedOrTheNextSave) {
    test::TempFolder temp;
    const std::filesystem::path folder = temp.Path() / "data";
    // The fixed seed repeats the same random sequence on every run, though the exact instant of a
    // kill still depends on scheduling.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 20000);

    constexpr int Kills = 200;
    int fallbacks = 0;
    int flushes = 0;
    std::uint64_t stored = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        WriterRun run = RunAndKill(folder, random(), std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(run.problem, "");
        ASSERT_EQ(run.startGeneration, stored) << "the writer did not read what the last check read";
        flushes += run.acknowledged;

        // Capturing starts before the store is opened, so errors from loading its files are
        // caught.
        LogCapture log;
        DurableFileStore store(folder);
        for (const auto& line : log.Texts(LogLevel::Error)) {
            // A kill between the two renames of a flush leaves only the previous generation; nothing else may
            // go wrong.
            ASSERT_EQ(line, fmt::format("Store file {} is missing; using {}", store.CurrentPath().string(),
                                        store.PreviousPath().string()));
            ++fallbacks;
        }

        const auto generation = static_cast<std::uint64_t>(store.GetInt("gen"));
        // Generation 0 means that no flush ever took hold, so the save written along with it must
        // be absent too.
        if (generation == 0) {
            ASSERT_FALSE(store.HasKey("save"));
        } else {
            test::CrashSaveCheck save = test::CheckCrashSave(store.GetString("save"));
            ASSERT_EQ(save.error, "");
            ASSERT_EQ(save.generation, generation);
        }
        ASSERT_GE(generation, run.lastAcknowledged) << "an acknowledged flush was lost";
        // One generation ahead is allowed because a kill can fall after the flush took effect but
        // before it was reported. If 6 was the last number reported, the store may hold 6 or 7,
        // but not 5 or 8.
        ASSERT_LE(generation, run.lastAcknowledged + 1) << "a save appeared that was never written";
        stored = generation;
    }
    std::cout << fmt::format("{} kills, {} acknowledged flushes, {} fallbacks to the previous generation\n",
                             Kills, flushes, fallbacks);
    // Without a single acknowledged flush the checks above would prove nothing about lost saves.
    EXPECT_GT(flushes, 0);
}

}  // namespace
}  // namespace eng
