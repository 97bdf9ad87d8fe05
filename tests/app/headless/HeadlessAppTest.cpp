#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Scripts/GameSaveLoader.h"
#include "app/Scenario.h"
#include "engine/core/Base64.h"
#include "engine/store/DurableFileStore.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the real executable; stderr joins stdout so messages can be checked too.
RunResult RunUndersea(const std::string& arguments) {
    RunResult result;
    const std::string command = std::string("'") + UNDERSEA_EXECUTABLE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char pattern[] = "/tmp/undersea_app_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(HeadlessAppTest, BootsAndTwoRunsPrintTheSameLog) {
    TempDir a, b;
    const RunResult first = RunUndersea("--headless --frames 300 --data-dir '" + a.path.string() + "'");
    const RunResult second = RunUndersea("--headless --frames 300 --data-dir '" + b.path.string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_NE(first.out.find("] INFO Start PostStartGame\n"), std::string::npos);
    EXPECT_NE(first.out.find("] INFO Time: "), std::string::npos);
    auto withoutTime = [](const std::string& text) {
        std::string kept;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            if (line.find("] INFO Time: ") == std::string::npos) kept += line + "\n";
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return kept;
    };
    EXPECT_EQ(withoutTime(first.out), withoutTime(second.out));
}

TEST(HeadlessAppTest, BadArgumentsAndScenariosExitWithTwo) {
    TempDir dir;
    const std::string script = (dir.path / "bad.scenario").string();
    std::ofstream(script) << "# a comment\nframes 10\n\nframes ten\n";
    const RunResult bad =
        RunUndersea("--headless --script '" + script + "' --data-dir '" + dir.path.string() + "'");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find(script + ":4: 'frames' takes one number that is not negative"), std::string::npos)
        << bad.out;
    EXPECT_EQ(RunUndersea("--headless --frames -3").exitCode, 2);
    EXPECT_EQ(RunUndersea("--headless --dt 0").exitCode, 2);
    EXPECT_EQ(RunUndersea("--bogus").exitCode, 2);
}

TEST(HeadlessAppTest, PrintSaveShowsTheStoredDocument) {
    TempDir dir;
    const std::string dataDir = "--data-dir '" + dir.path.string() + "'";
    RunResult none = RunUndersea("--print-save " + dataDir);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("There is no save in the store."), std::string::npos);
    {
        eng::DurableFileStore store(dir.path);
        store.SetString("save", "%%%");
        ASSERT_TRUE(store.Flush());
    }
    RunResult broken = RunUndersea("--print-save " + dataDir);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find("The stored save does not read as a save document."), std::string::npos);
    {
        eng::DurableFileStore store(dir.path);
        store.SetString("save", eng::Base64Encode(R"({"PP":1,"GA":{"ActiveType":2}})"));
        ASSERT_TRUE(store.Flush());
    }
    RunResult good = RunUndersea("--print-save " + dataDir);
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, "{\"PP\":1,\"GA\":{\"ActiveType\":2}}\n");
}

TEST(ScenarioTest, ParsesCommandsAndReportsTheFirstBadLine) {
    struct Case {
        const char* text;
        std::size_t commands;
        const char* error;
    };
    const Case cases[] = {
        {"frames 3\nseconds 1.5 # half\napp pause\napp resume\napp quit\nprint-save\n", 6, ""},
        {"\n# only comments\n   \n", 0, ""},
        {"frames 1.5\n", 0, "s:1: 'frames' takes a whole number"},
        {"frames 1\nseconds\n", 0, "s:2: 'seconds' takes one number that is not negative"},
        {"app sleep\n", 0, "s:1: 'app' takes one of pause, resume, quit, not 'sleep'"},
        {"jump 3", 0, "s:1: unknown command 'jump'"},
        {"print-save now\n", 0, "s:1: 'print-save' takes nothing"},
        {"frames 1e400\n", 0, "s:1: 'frames' takes one number that is not negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::ScenarioParseResult result = app::ParseScenario(c.text, "s");
        EXPECT_EQ(result.commands.size(), c.commands);
        EXPECT_EQ(result.error, c.error);
    }
}

}  // namespace
