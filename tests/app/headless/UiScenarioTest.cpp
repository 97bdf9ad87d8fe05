/*
 * Runs UI scenario scripts through the real executable and checks its exit code and output, then
 * tests the parser for the same commands in-process. A script names a node by the end of its path,
 * and the run logs what it clicked, dragged or released with the node's full path. A command that
 * cannot be carried out ends the run with exit code 2 and reports its message twice: with script
 * name and line, and as an error in the log. The expect command searches that same log, so its
 * result depends on where it stands in the script.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Scenario.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using RunResult = testing_support::ProgramRun;

// Plays a scenario against the UI test scene (tests/app/ui_content), stderr joined to stdout.
RunResult Play(const std::string& script) {
    // A new folder for each call gives each run an empty data directory. It lives until the
    // function returns, which is after the executable has finished.
    testing_support::TempFolder dir("undersea-ui");
    const fs::path file = dir / "ui.scenario";
    std::ofstream(file) << script;
    // UNDERSEA_SOURCE_DIR must be set in the environment, because a std::string cannot be built
    // from the null pointer getenv gives for an unset name.
    const std::string content = std::string(std::getenv("UNDERSEA_SOURCE_DIR")) + "/tests/app/ui_content";
    return testing_support::RunUndersea("--headless --content '" + content + "' --data-dir '" +
                                        (dir / "data").string() + "' --script '" + file.string() + "'");
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(UiScenarioTest, ClicksReachWidgetsByPathAndADragMovesASlider) {
    // The check mark and the dropdown's items exist only when the clicks before them landed.
    const RunResult run = Play(
        "frames 2\n"
        "click Play\n"
        "click Sound\n"
        "frames 1\n"
        "click Sound/Check\n"
        "drag Volume 150 0 0.2\n"
        "click Language\n"
        "frames 1\n"
        "click Language List/Item 3\n"
        "frames 1\n"
        "press Panel A/Close\n"
        "frames 1\n"
        "release Panel A/Close\n"
        "frames 1\n");
    // Exit code 0 already proves the chain: Sound/Check is hidden until Sound is clicked, and a
    // click on a hidden node would have ended the run with 2.
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "] INFO click: UI/Play at 960, 690\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "] INFO click: UI/Sound/Check at ")) << run.out;
    EXPECT_TRUE(Has(run.out, "] INFO drag: UI/Volume at 1560, 390\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "] INFO click: UI/Language List/Item 3 at ")) << run.out;
    EXPECT_TRUE(Has(run.out, "] INFO release: UI/Panel A/Close at ")) << run.out;
}

TEST(UiScenarioTest, ANodeThatCannotBeChosenStopsTheRunWithExitCode2AndNamesTheCandidates) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The first two cases differ in what matches: 'Close' fits two paths and is refused as
    // ambiguous, while 'Panel C/Close' fits none, so the message lists the nodes that share its
    // last part. The last case is the click from the test above without the click on Sound before
    // it.
    const Case cases[] = {
        {"click Close", "click: 'Close' matches 2 UI nodes: UI/Panel A/Close, UI/Panel B/Close"},
        {"click Panel C/Close",
         "click: no UI node's path ends with 'Panel C/Close'; nodes named 'Close': UI/Panel A/Close, "
         "UI/Panel B/Close"},
        {"press Hidden", "press: 'UI/Hidden' is hidden"},
        {"click Locked", "click: 'UI/Locked' is not interactable"},
        {"drag Covered 10 0 0.1", "drag: 'UI/Covered' is covered by 'UI/Cover'"},
        {"click Sound/Check", "click: 'UI/Sound/Check' is hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RunResult run = Play(std::string("frames 2\n") + c.line + "\nframes 5\n");
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_TRUE(Has(run.out, std::string("ui.scenario:2: ") + c.message + "\n")) << run.out;
        EXPECT_TRUE(Has(run.out, std::string("] ERROR ") + c.message + "\n")) << run.out;
    }
}

TEST(UiScenarioTest, ExpectFindsItsTextInTheLinesSinceThePreviousExpectOrStopsTheRun) {
    struct Case {
        const char* name;
        const char* script;
        int exitCode;
        const char* message;  // on a failure: stderr and an error line
    };
    // A search starts at the line the previous expect found and includes it, so two expects can
    // match parts of one line. Anything earlier is out of reach: once UI/Sound is found, the older
    // UI/Play line no longer counts. An expect looks at what is already logged and does not wait,
    // so one placed before its click fails.
    const Case cases[] = {
        {"a line the run wrote", "frames 2\nclick Play\nframes 1\nexpect click: UI/Play at 960, 690\n", 0,
         ""},
        {"in the order written",
         "frames 2\nclick Play\nframes 1\nclick Sound\nframes 1\nexpect UI/Play\nexpect UI/Sound\n", 0, ""},
        {"two parts of one line", "frames 2\nclick Play\nframes 1\nexpect click:\nexpect UI/Play\n", 0, ""},
        {"a text no line holds", "frames 2\nclick Play\nframes 1\nexpect click: UI/Pause\nframes 5\n", 2,
         "ui.scenario:4: expect: no log line since the start contains 'click: UI/Pause'"},
        {"a line before the previous expect's",
         "frames 2\nclick Play\nframes 1\nclick Sound\nframes 1\nexpect UI/Sound\nexpect UI/Play\n", 2,
         "ui.scenario:7: expect: no log line since the one that line 6's expect found contains 'UI/Play'"},
        {"before the line is written", "frames 2\nexpect click: UI/Play\nclick Play\nframes 1\n", 2,
         "ui.scenario:2: expect: no log line since the start contains 'click: UI/Play'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = Play(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        // Successful cases carry no message to look for.
        if (c.exitCode == 0) continue;
        EXPECT_TRUE(Has(run.out, std::string(c.message) + "\n")) << run.out;
        // The log line lacks the script position, so it is cut off: in "ui.scenario:4: expect: no
        // ..." the search stops at the colon after the 4, and adding 2 skips the colon and the
        // space.
        const std::string what = std::string(c.message).substr(std::string(c.message).find(": expect") + 2);
        EXPECT_TRUE(Has(run.out, "] ERROR " + what + "\n")) << run.out;
    }
}

TEST(UiScenarioTest, UiCommandsReadTheirPathAndNumbers) {
    struct Case {
        const char* text;
        const char* path;
        float dx;
        float dy;
        double seconds;
        const char* error;
    };
    // A drag's last three words are its numbers and the words before them are the path, so "Item 1
    // -20 35.5 0.25" keeps the 1 in the path. "drag 1 2 3" and "drag Volume 10 0" therefore fail
    // alike, with no word left for the path. Runs of spaces inside a path shrink to one. DX and DY
    // may be negative, SECONDS may not.
    const Case cases[] = {
        {"click Play\n", "Play", 0, 0, 0, ""},
        {"press Panel  A/Close\n", "Panel A/Close", 0, 0, 0, ""},
        {"drag Language List/Item 1 -20 35.5 0.25\n", "Language List/Item 1", -20, 35.5f, 0.25, ""},
        {"click\n", "", 0, 0, 0, "s:1: 'click' takes a UI path"},
        {"drag Volume 10 0\n", "", 0, 0, 0, "s:1: 'drag' takes a UI path, DX DY in canvas units and SECONDS"},
        {"drag Volume 10 east 1\n", "", 0, 0, 0,
         "s:1: 'drag' takes a UI path, DX DY in canvas units and SECONDS that are not negative"},
        {"drag Volume 10 0 -1\n", "", 0, 0, 0,
         "s:1: 'drag' takes a UI path, DX DY in canvas units and SECONDS that are not negative"},
        {"drag 1 2 3\n", "", 0, 0, 0, "s:1: 'drag' takes a UI path, DX DY in canvas units and SECONDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::ScenarioParseResult result = app::ParseScenario(c.text, "s");
        EXPECT_EQ(result.error, c.error);
        // A failed parse has no command to compare.
        if (!result.error.empty()) continue;
        ASSERT_EQ(result.commands.size(), 1u);
        EXPECT_EQ(result.commands[0].path, c.path);
        EXPECT_EQ(result.commands[0].offset, eng::Vector2(c.dx, c.dy));
        EXPECT_EQ(result.commands[0].amount, c.seconds);
    }
}

}  // namespace
