/*
 * Checks the X server starter first with small shell scripts that fail in chosen ways, then with
 * the real server where it is installed. The script cases compare the display, the error text and
 * the time taken, and probe the process number to see that a server lives exactly as long as its
 * VirtualDisplay. The last test goes through RunInWindow, which has to supply a display to its
 * child and end one that overruns its time.
 */
#include "tests/app/desktop/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/desktop/ChildRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::VirtualDisplay;

// Stand-ins for the X server: the display descriptor's number is the script's $1.
TEST(VirtualDisplayTest, AServerThatDoesNotAnswerRightIsRetriedAndReportedInBoundedTime) {
    testing_support::TempFolder folder("undersea-display");
    // This file carries state from one start to the next: the first run creates it and exits with
    // 1, the second finds it and answers 7, giving ":7".
    const std::string marker = (folder / "tried").string();
    struct Case {
        const char* what;
        std::string script;
        // The display, or empty when no start works; then the error names this.
        std::string display;
        std::string error;
    };
    // The expected text for the nonsense answer has no closing quote, because the echoed newline
    // comes before it. The closing script needs eval, as the shell takes a number before > as a
    // descriptor only when it is written literally.
    const Case cases[] = {
        {"never answers", "sleep 30", "", "no display reported within 300 ms"},
        {"dies at once", "echo no screens found >&2; exit 3", "", "exited with code 3 before it reported a display"},
        {"answers nonsense", "echo nonsense >&$1; sleep 30", "", "no display number but 'nonsense"},
        {"closes the descriptor and lives on", "eval \"exec $1>&-\"; sleep 30", "",
         "closed the display descriptor"},
        {"fails once, then starts", "if [ -e " + marker + " ]; then echo 7 >&$1; sleep 30; else touch " + marker +
                                        "; exit 1; fi",
         ":7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualDisplay::Options options;
        // The words added after the script become its $0 and $1: "-displayfd" and then the
        // descriptor's number.
        options.command = {"/bin/sh", "-c", c.script};
        // Short, so a silent server costs about 600 ms over two starts.
        options.wait = std::chrono::milliseconds(300);
        options.attempts = 2;
        const auto started = std::chrono::steady_clock::now();
        // Kept outside the block so the process can still be probed after the display is
        // destroyed.
        pid_t pid = -1;
        {
            const VirtualDisplay display(folder / "server.log", options);
            pid = display.Pid();
            EXPECT_EQ(display.Display(), c.display) << display.Error();
            if (c.display.empty()) {
                EXPECT_NE(display.Error().find(c.error), std::string::npos) << display.Error();
                EXPECT_NE(display.Error().find("start 2 of 2"), std::string::npos) << display.Error();
                // A failed start leaves no process number behind, whether the server died by
                // itself or was stopped.
                EXPECT_EQ(pid, -1);
            } else {
                EXPECT_TRUE(display.Error().empty()) << display.Error();
                // Signal 0 delivers nothing and only tells whether the process exists.
                EXPECT_EQ(kill(pid, 0), 0) << "the server runs while the display lives";
            }
        }
        // Far below the stand-in's 30 s sleep: every wait is bounded and every server stopped.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        // This also shows that the server was reaped, since a zombie would still answer the probe.
        if (pid > 0) EXPECT_NE(kill(pid, 0), 0) << "the server outlived its display";
    }
    // The script writes to stderr only, so finding its words proves that stderr reaches the log
    // and the log reaches the error.
    const VirtualDisplay dies(folder / "dies.log",
                              {{"/bin/sh", "-c", "echo no screens found >&2; exit 3"}, std::chrono::milliseconds(300), 1});
    EXPECT_NE(dies.Error().find("no screens found"), std::string::npos) << "the server's log is shown\n"
                                                                        << dies.Error();
}

// Servers started side by side get displays of their own, which take connections at once.
TEST(VirtualDisplayTest, ParallelServersGetTheirOwnDisplays) {
    if (!VirtualDisplay::Installed()) GTEST_SKIP() << "no Xvfb on this machine";
    testing_support::TempFolder folder("undersea-display");
    const VirtualDisplay first(folder / "first.log");
    const VirtualDisplay second(folder / "second.log");
    ASSERT_TRUE(first.Ok()) << first.Error();
    ASSERT_TRUE(second.Ok()) << second.Error();
    EXPECT_NE(first.Display(), second.Display());
    for (const VirtualDisplay* display : {&first, &second}) {
        // Display ":7" has its socket at /tmp/.X11-unix/X7, so the colon is cut off.
        const fs::path socket = "/tmp/.X11-unix/X" + display->Display().substr(1);
        EXPECT_TRUE(fs::exists(socket)) << socket;
    }
}

TEST(VirtualDisplayTest, AWindowRunGetsItsDisplayAndAHungChildIsReported) {
    testing_support::TempFolder folder("undersea-display");
    // The given DISPLAY wins over the one this process has.
    setenv("DISPLAY", ":99999", 1);
    // The script prints the display it was given, then "up" only if that display's socket exists;
    // ${DISPLAY#:} strips the colon.
    const testing_support::ChildRun shown = testing_support::RunInWindow(
        {"/bin/sh", "-c", "echo \"display $DISPLAY\"; test -S /tmp/.X11-unix/X${DISPLAY#:} && echo up"}, {},
        folder / "shown.txt", std::chrono::seconds(60));
    unsetenv("DISPLAY");
    ASSERT_TRUE(shown.finished) << shown.out;
    // Without an installed server only the finish of the run is checked.
    if (VirtualDisplay::Installed()) {
        EXPECT_EQ(shown.out.find("display :99999"), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("up"), std::string::npos) << shown.out;
    }

    // With exec, sleep takes over the shell's process, so the child that gets killed is the
    // sleeper itself. Output written before the kill must still be kept.
    const testing_support::ChildRun hung = testing_support::RunInWindow(
        {"/bin/sh", "-c", "echo started; exec sleep 60"}, {}, folder / "hung.txt", std::chrono::seconds(1));
    EXPECT_FALSE(hung.finished);
    EXPECT_NE(hung.out.find("started"), std::string::npos) << hung.out;
    EXPECT_NE(hung.out.find("still running after 1 s and was killed"), std::string::npos) << hung.out;
}

}  // namespace
