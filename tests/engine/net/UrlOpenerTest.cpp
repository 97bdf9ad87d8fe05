/*
 * Checks which addresses UrlOpener accepts and how it hands them to a launcher program, and that
 * the answer of Reachability can be overridden. A small shell script stands in for the launcher
 * and writes down the arguments it was given.
 */
#include "engine/net/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "tests/support/TempFolder.h"

namespace {

using eng::net::UrlOpener;

TEST(UrlOpenerTest, OnlyHttpsWithoutControlCharactersIsOpened) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://games.example.org/privacy", true},
        {"http://games.example.org/privacy", false},
        {"file:///etc/passwd", false},
        {"https://a.example/\nx", false},
        {"https://a.example/;rm -rf ~", false},
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
    }
}

// The launcher receives the address as one argument, whatever characters it holds: a shell would split
// or run it.
TEST(UrlOpenerTest, TheAddressReachesTheLauncherAsOneArgument) {
    testing_support::TempFolder folder;
    const std::filesystem::path launcher = folder.Path() / "launcher";
    const std::filesystem::path out = folder.Path() / "args";
    {
        std::ofstream script(launcher);
        // Writes the argument count and then the arguments, each followed by '|'. One whole
        // address gives "1|address|", while a split one would give a higher count.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << "'\n";
    }
    // The script has to be executable to be started as a program.
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    const std::string url = "https://a.example/x?a=1&b=$(touch%20pwned)'\"";
    ASSERT_TRUE(UrlOpener::Open(url, launcher.string()));
    // The launcher may still be running when Open returns, so the test waits up to 200 * 10 ms = 2
    // s for its file.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the output file before printf fills it, so its existence alone does not
    // mean the text is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "1|" + url + "|");
}

TEST(UrlOpenerTest, ARefusedAddressStartsNothingAndSaysWhy) {
    eng::LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("http://a.example/", "/bin/false"));
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning).size(), 1u);
    // This address is acceptable; it is the launcher that cannot be started, and the caller learns
    // that from the result.
    EXPECT_FALSE(UrlOpener::Open("https://a.example/", "/nonexistent/launcher"));
}

TEST(ReachabilityTest, TheOverrideAnswersWhileSet) {
    eng::net::Reachability::SetOverride(false);
    EXPECT_FALSE(eng::net::Reachability::IsReachable());
    eng::net::Reachability::SetOverride(true);
    EXPECT_TRUE(eng::net::Reachability::IsReachable());
    // The override is shared by the whole program, so clearing it also keeps it from leaking into
    // other tests. After that the answer is that of InterfacesReachable.
    eng::net::Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(eng::net::Reachability::IsReachable(), eng::net::Reachability::InterfacesReachable());
}

}  // namespace
