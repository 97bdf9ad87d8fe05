/*
 * Tests the headless game and its scenario language at two levels. Some tests write a script into
 * a temporary folder, run the real executable on it and check the exit code and the merged output;
 * others call ParseScenario directly, or play its commands into a small in-process engine built by
 * ScenarioRig. There, commands are applied to the input first, the next frame makes them visible,
 * and FrameRan then tells the scenario that the frame is over. Exit code 2 marks bad arguments and
 * scenarios that fail to parse or to run, while 1 is what --print-save gives without a readable
 * save.
 */
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/GameSaveLoader.h"
#include "app/Scenario.h"
#include "engine/core/Base64.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/DurableFileStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiTree.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

// The real executable; stderr joins stdout so messages can be checked too.
using RunResult = testing_support::ProgramRun;
using testing_support::RunUndersea;
using TempDir = testing_support::TempFolder;

TEST(HeadlessAppTest, BootsAndTwoRunsPrintTheSameLog) {
    // Each run gets its own folder, so the second cannot start from anything the first one stored.
    TempDir a, b;
    const RunResult first = RunUndersea("--headless --frames 300 --data-dir '" + a.Path().string() + "'");
    const RunResult second = RunUndersea("--headless --frames 300 --data-dir '" + b.Path().string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_NE(first.out.find("] INFO Start PostStartGame\n"), std::string::npos);
    EXPECT_NE(first.out.find("] INFO Time: "), std::string::npos);
    // Removes the lines that may differ between two equal runs; whatever is left must match
    // exactly, in the same order.
    auto withoutTime = [](const std::string& text) {
        std::string kept;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            // For a last line without a newline, `end` is npos and the count is huge; substr cuts
            // it to what is left of the text.
            const std::string line = text.substr(start, end - start);
            if (line.find("] INFO Time: ") == std::string::npos) kept += line + "\n";
            // npos + 1 wraps round to 0, which would start the text over without end, so the last
            // line is handled apart.
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return kept;
    };
    EXPECT_EQ(withoutTime(first.out), withoutTime(second.out));
}

TEST(HeadlessAppTest, BadArgumentsAndScenariosExitWithTwo) {
    TempDir dir;
    const std::string script = (dir.Path() / "bad.scenario").string();
    std::ofstream(script) << "# a comment\nframes 10\n\nframes ten\n";
    const RunResult bad =
        RunUndersea("--headless --script '" + script + "' --data-dir '" + dir.Path().string() + "'");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find(script + ":4: 'frames' takes one number that is not negative"), std::string::npos)
        << bad.out;
    EXPECT_EQ(RunUndersea("--headless --frames -3").exitCode, 2);
    EXPECT_EQ(RunUndersea("--headless --dt 0").exitCode, 2);
    EXPECT_EQ(RunUndersea("--bogus").exitCode, 2);
}

TEST(ScenarioTest, ASecondsLineIsBoundedAtTheFrameTimeOfTheRun) {
    // The limit depends on the frame time passed in: 1000.5 s at 0.0001 s is 10005000 frames, too
    // many, while 1000 s is exactly 10000000 and still allowed. At 1 s a frame, the same 1000.5 s
    // is only about a thousand frames.
    EXPECT_EQ(app::ParseScenario("seconds 1000.5\n", "s", 1e-4).error,
              "s:1: 'seconds 1000.5' runs more than 10000000 frames of 0.0001 s");
    EXPECT_EQ(app::ParseScenario("seconds 1000\n", "s", 1e-4).error, "");
    EXPECT_EQ(app::ParseScenario("seconds 1000.5\n", "s", 1.0).error, "");
    // `expect` takes the rest of the line as one text: spaces at both ends go, but the double
    // space inside stays, since the text has to match a log line literally.
    const app::ScenarioParseResult expect = app::ParseScenario("expect   two  words here \n", "s");
    ASSERT_EQ(expect.commands.size(), 1u);
    EXPECT_EQ(expect.commands[0].kind, app::ScenarioCommand::Kind::Expect);
    EXPECT_EQ(expect.commands[0].path, "two  words here");
}

TEST(HeadlessAppTest, OutOfRangeFlagsAndUnreadableScriptsExitWithTwo) {
    TempDir dir;
    const std::string data = " --data-dir '" + (dir.Path() / "data").string() + "'";
    const std::string folder = (dir.Path() / "folder.scenario").string();
    // A directory under a scenario's name, for the case in which the path exists but is not a
    // regular file.
    std::filesystem::create_directory(folder);
    const std::string huge = (dir.Path() / "huge.scenario").string();
    std::ofstream(huge) << "frames 2\nseconds 1e300\n";
    struct Case {
        std::string arguments;
        std::string message;
    };
    // A NaN compares false with both limits, so it slips through a test for "too small or too
    // large" that does not expect it. 1e19 does not fit a signed 64-bit integer, while
    // 9000000000000000000 does and must fail on the range itself. The last two cases run one
    // script at two frame times to show that --dt reaches the scenario's limit, with 1/60 s as the
    // default.
    const Case cases[] = {
        {"--headless --dt 1e-300", "--dt takes a number of seconds from 0.0001 to 1"},
        {"--headless --dt 2", "--dt takes a number of seconds from 0.0001 to 1"},
        {"--headless --dt nan", "--dt takes a number of seconds from 0.0001 to 1"},
        {"--headless --frames 1e19", "--frames takes a whole number from 0 to 10000000"},
        {"--headless --frames 9000000000000000000", "--frames takes a whole number from 0 to 10000000"},
        {"--headless --script '" + folder + "'",
         folder + ":1: cannot open the scenario file: it is not a regular file"},
        {"--headless --script '" + (dir.Path() / "missing.scenario").string() + "'",
         (dir.Path() / "missing.scenario").string() +
             ":1: cannot open the scenario file: there is no such file"},
        {"--headless --script '" + huge + "'",
         huge + ":2: 'seconds 1e300' runs more than 10000000 frames of 0.016666666666666666 s"},
        {"--headless --dt 0.5 --script '" + huge + "'",
         huge + ":2: 'seconds 1e300' runs more than 10000000 frames of 0.5 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult run = RunUndersea(c.arguments + data);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // The absence of loading output shows that the run was refused before the game began to
        // load.
        EXPECT_EQ(run.out.find("Loading progress"), std::string::npos) << run.out;
    }
}

// The fresh start's gates up to the intro, whose skip button hides itself in its own press handler.
constexpr const char* kToTheIntro =
    "seconds 2\n"
    "click PrivacyPolicyWindow/acceptButton\n"
    "frames 2\n"
    "click MiniTutorWindow/nextButton\n"
    "frames 2\n"
    "click MiniTutorWindow/nextButton\n"
    "frames 2\n"
    "click MiniTutorWindow/nextButton\n"
    "frames 2\n"
    "click MiniTutorWindow/nextButton\n"
    "frames 2\n"
    "click CharacterWindow/panel/attributesWidget/attributeView3/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView3/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView3/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView3/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView3/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView4/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView4/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView4/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView4/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView4/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView5/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView5/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView5/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView5/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/attributesWidget/attributeView5/increaseButton\nframes 1\n"
    "click CharacterWindow/panel/closeButton\n"
    "seconds 1.5\n";  // line 43

// The z of the last "where:" line, or a NaN.
double LastWhereZ(const std::string& out) {
    // A run can log several positions; the search from the end takes the latest, and sscanf starts
    // reading at the match.
    const std::size_t at = out.rfind("INFO where: ");
    double x = 0.0;
    double y = 0.0;
    // Comparisons with NaN are false, so a log without a "where:" line fails the EXPECT_GT of the
    // caller instead of passing on a made-up position.
    double z = std::nan("");
    if (at != std::string::npos) std::sscanf(out.c_str() + at, "INFO where: %lf %lf %lf", &x, &y, &z);
    return z;
}

TEST(ScenarioPointerTest, AHeldPointerRefusesANewPressAndItsReleaseReachesASelfHidingButton) {
    // The scripts use the short name movementJoystick, but the log and the error messages give the
    // full path that it resolves to.
    const std::string joystick = "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/movementJoystick";
    struct Case {
        const char* name;
        const char* lines;  // from line 44 on
        int exitCode;
        std::string message;
        bool swims;  // the joystick saw the drag: the diver swam forward
    };
    const Case cases[] = {
        {"self-hiding, press then drag",
         "press FirstCutscene/skipButton\nframes 1\ndrag movementJoystick 0 60 1\n", 2,
         "t.scenario:46: drag: pointer 0 is still held by line 44 (press FirstCutscene/skipButton); release "
         "it first",
         false},
        {"self-hiding, press then click", "press FirstCutscene/skipButton\nframes 1\nclick settingsButton\n",
         2, "t.scenario:46: click: pointer 0 is still held by line 44 (press FirstCutscene/skipButton)",
         false},
        {"self-hiding, click then drag",
         "click FirstCutscene/skipButton\nseconds 0.5\ndrag movementJoystick 0 60 1\nwhere\n", 0,
         "] INFO drag: " + joystick + " at 260, 260\n", true},
        {"self-hiding, press, release, drag",
         "press FirstCutscene/skipButton\nframes 1\nrelease FirstCutscene/skipButton\nseconds 0.5\n"
         "drag movementJoystick 0 60 1\nwhere\n",
         0, "] INFO release: FirstCutscene/skipButton at 1740, 105 (hidden since the press)\n", true},
        {"normal, press then drag",
         "click FirstCutscene/skipButton\nseconds 0.5\npress movementJoystick\nframes 1\n"
         "drag movementJoystick 0 60 1\n",
         2, "t.scenario:48: drag: pointer 0 is still held by line 46 (press " + joystick + ")", false},
        {"normal, press then click",
         "click FirstCutscene/skipButton\nseconds 0.5\npress movementJoystick\nframes 1\nclick "
         "settingsButton\n",
         2, "t.scenario:48: click: pointer 0 is still held by line 46 (press " + joystick + ")", false},
        {"normal, click then drag",
         "click FirstCutscene/skipButton\nseconds 0.5\nclick movementJoystick\nframes 1\n"
         "drag movementJoystick 0 60 1\nwhere\n",
         0, "] INFO drag: " + joystick + " at 260, 260\n", true},
        {"normal, press, release, drag",
         "click FirstCutscene/skipButton\nseconds 0.5\npress movementJoystick\nframes 1\n"
         "release movementJoystick\nframes 1\ndrag movementJoystick 0 60 1\nwhere\n",
         0, "] INFO release: " + joystick + " at 260, 260\n", true},
        {"pointer down while held", "pointer down 5 5\nframes 1\npointer down 6 6\n", 2,
         "t.scenario:46: pointer down: pointer 0 is still held by line 44 (pointer down)", false},
        {"release with nothing held", "release FirstCutscene/skipButton\n", 2,
         "t.scenario:44: release: pointer 0 is not held", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty folder per case gives the fresh start whose windows the intro part clicks
        // through; an existing save could skip them.
        TempDir dir;
        const std::string script = (dir.Path() / "t.scenario").string();
        std::ofstream(script) << kToTheIntro << c.lines;
        const RunResult run =
            RunUndersea("--headless --script '" + script + "' --data-dir '" + dir.Path().string() + "'");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // Only the scripts that finish their drag end in `where`; for the others LastWhereZ would
        // return NaN.
        if (c.swims) {
            EXPECT_GT(LastWhereZ(run.out), 1.0) << run.out;
        }
    }
}

TEST(HeadlessAppTest, InteractWithoutATargetStopsTheRun) {
    TempDir dir;
    const std::string script = (dir.Path() / "i.scenario").string();
    // This script parses, so the error comes up while it is running, yet it is reported in the
    // same file:line form and with the same exit code 2 as a parse error.
    std::ofstream(script) << "frames 3\ninteract\nframes 3\n";
    const RunResult run =
        RunUndersea("--headless --script '" + script + "' --data-dir '" + dir.Path().string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find(script + ":2: interact: there is no interaction target\n"), std::string::npos)
        << run.out;
}

TEST(HeadlessAppTest, PrintSaveShowsTheStoredDocument) {
    TempDir dir;
    const std::string dataDir = "--data-dir '" + dir.Path().string() + "'";
    RunResult none = RunUndersea("--print-save " + dataDir);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("There is no save in the store."), std::string::npos);
    {
        // The inner scope closes this store before the child process opens the same folder.
        eng::DurableFileStore store(dir.Path());
        // The save is kept as Base64 text, and '%' is not in that alphabet, so this value exists
        // but cannot be decoded.
        store.SetString("save", "%%%");
        ASSERT_TRUE(store.Flush());
    }
    RunResult broken = RunUndersea("--print-save " + dataDir);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find("The stored save does not read as a save document."), std::string::npos);
    {
        eng::DurableFileStore store(dir.Path());
        // Stored encoded but printed decoded: the output below must be the plain document with its
        // keys in the same order and one newline after it.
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
        // 0 wherever an error is set: one bad line discards the good lines before it as well, as
        // in "frames 1\nseconds\n".
        std::size_t commands;
        const char* error;
    };
    // In a `key` line the last word is the action and everything before it is the name. So "key
    // Left Shift" complains about the action 'Shift', while "key Left Sh tap" complains about the
    // name 'Left Sh'. 1e400 is too large for a double, and 1e39 for the float of a pointer
    // position. The frame limit holds for each line on its own: 166666 s at 1/60 s is 9999960
    // frames, which passes even right after a line of 10000000 frames.
    const Case cases[] = {
        {"frames 3\nseconds 1.5 # half\napp pause\napp resume\napp quit\nprint-save\n", 6, ""},
        {"\n# only comments\n   \n", 0, ""},
        {"frames 1.5\n", 0, "s:1: 'frames' takes a whole number"},
        {"frames 1\nseconds\n", 0, "s:2: 'seconds' takes one number that is not negative"},
        {"app sleep\n", 0, "s:1: 'app' takes one of pause, resume, quit, not 'sleep'"},
        {"jump 3", 0, "s:1: unknown command 'jump'"},
        {"print-save now\n", 0, "s:1: 'print-save' takes nothing"},
        {"frames 1e400\n", 0, "s:1: 'frames' takes one number that is not negative"},
        {"key W down\nkey Left Shift tap\nkey escape up\npointer down 1 2\nlook -10 90\n", 5, ""},
        {"key\n", 0, "s:1: 'key' takes a key name and one of down, up, tap"},
        {"key W\n", 0, "s:1: 'key' takes a key name and one of down, up, tap"},
        {"key W press\n", 0, "s:1: 'key' takes a key name and one of down, up, tap, not 'press'"},
        {"key Left Shift\n", 0, "s:1: 'key' takes a key name and one of down, up, tap, not 'Shift'"},
        {"frames 1\nkey Wibble down\n", 0, "s:2: unknown key 'Wibble'"},
        {"key Left Sh tap\n", 0, "s:1: unknown key 'Left Sh'"},
        {"pointer down 1\n", 0, "s:1: 'pointer' takes one of down, move, up and a position X Y"},
        {"pointer down 1 2 3\n", 0, "s:1: 'pointer' takes one of down, move, up and a position X Y"},
        {"pointer press 1 2\n", 0, "s:1: 'pointer' takes one of down, move, up, not 'press'"},
        {"pointer move x 2\n", 0, "s:1: 'pointer' takes one of down, move, up and a position X Y"},
        {"pointer up 1e39 2\n", 0, "s:1: 'pointer' takes one of down, move, up and a position X Y"},
        {"look 10\n", 0, "s:1: 'look' takes two numbers PITCH YAW"},
        {"look 10 east\n", 0, "s:1: 'look' takes two numbers PITCH YAW"},
        {"look 10 20 30\n", 0, "s:1: 'look' takes two numbers PITCH YAW"},
        {"look 1e300 0\n", 0, "s:1: 'look' takes two numbers PITCH YAW"},
        // Counts that would run no frames, or for ever, once cast to a frame count.
        {"frames 10000000\nseconds 166666\n", 2, ""},
        {"frames 10000001\n", 0, "s:1: 'frames' takes at most 10000000 frames, not 10000001"},
        {"frames 9e18\n", 0, "s:1: 'frames' takes at most 10000000 frames, not 9e18"},
        {"frames 1e19\n", 0, "s:1: 'frames' takes at most 10000000 frames, not 1e19"},
        {"seconds 1e300\n", 0,
         "s:1: 'seconds 1e300' runs more than 10000000 frames of 0.016666666666666666 s"},
        {"drag Volume 0 10 1e300\n", 0, "s:1: 'drag' of 1e300 seconds runs more than 10000000 frames"},
        {"expect\n", 0, "s:1: 'expect' takes the text that a log line must contain"},
        {"expect   # only a comment\n", 0, "s:1: 'expect' takes the text that a log line must contain"},
        {"expect click: UI/Play at 960, 690\n", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // "s" is the source name that starts each message. No frame time is given, so the default
        // of 1/60 s decides how long `seconds` may be.
        const app::ScenarioParseResult result = app::ParseScenario(c.text, "s");
        EXPECT_EQ(result.commands.size(), c.commands);
        EXPECT_EQ(result.error, c.error);
    }
}

// One line per command, with the fields its kind uses.
std::string Describe(const std::vector<app::ScenarioCommand>& commands) {
    using Kind = app::ScenarioCommand::Kind;
    std::string text;
    for (const app::ScenarioCommand& c : commands) {
        text += fmt::format("{}: ", c.line);
        switch (c.kind) {
            case Kind::KeyDown:
                // The name is rebuilt from the parsed key, so a script's "left   shift" shows up
                // here as "Left Shift".
                text += fmt::format("key [{}] down", eng::KeyName(c.key));
                break;
            case Kind::KeyUp:
                text += fmt::format("key [{}] up", eng::KeyName(c.key));
                break;
            case Kind::KeyTap:
                text += fmt::format("key [{}] tap", eng::KeyName(c.key));
                break;
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
                text += fmt::format("pointer {} {} {}",
                                    c.kind == Kind::PointerDown   ? "down"
                                    : c.kind == Kind::PointerMove ? "move"
                                                                  : "up",
                                    c.position.x, c.position.y);
                break;
            case Kind::Look:
                text += fmt::format("look pitch {} yaw {}", c.pitch, c.yaw);
                break;
            // Prints `amount` for the remaining kinds; in the test below that is the count of a
            // `frames` line.
            default:
                text += fmt::format("other {}", c.amount);
                break;
        }
        text += "\n";
    }
    return text;
}

TEST(ScenarioTest, InputAndLookCommandsKeepTheirArguments) {
    // Key names match regardless of case and of the spaces between their words, and numbers may be
    // negative or have a fraction. Each line's number is checked too, since runtime errors refer
    // to it.
    const app::ScenarioParseResult result = app::ParseScenario(
        "key W down\n"
        "key   left   shift   tap  # spaces between the words of a name do not matter\n"
        "key Escape up\n"
        "key space tap\n"
        "pointer down 10 20.5\n"
        "pointer move -3 4\n"
        "pointer up 7 8\n"
        "look -12.5 90\n"
        "frames 2\n",
        "s");
    // An error leaves no commands to describe, so the test stops here if there is one.
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(Describe(result.commands),
              "1: key [W] down\n"
              "2: key [Left Shift] tap\n"
              "3: key [Escape] up\n"
              "4: key [Space] tap\n"
              "5: pointer down 10 20.5\n"
              "6: pointer move -3 4\n"
              "7: pointer up 7 8\n"
              "8: look pitch -12.5 yaw 90\n"
              "9: other 2\n");
}

// The scenario's input reaches the engine's input through a real world and frame driver.
struct ScenarioRig {
    // The order of these members matters: C++ builds them from top to bottom, and each later one
    // takes references to earlier ones, from random and store through world to driver and
    // scenario. The fixed seed keeps runs alike.
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::FrameDriver driver{world};
    // The world's own Input, so the probe reads the same object that the scenario writes to.
    eng::Input& input = world.Service<eng::Input>();
    app::ScenarioInput scenario{input, world.Service<eng::UiTree>()};
    // One probe result per frame, separated by spaces. It is not cleared, so a second Play on the
    // same rig would append to it.
    std::string seen;

    // Applies the script, runs `frames` more frames, and returns what the probe saw in each frame.
    template <class Probe>
    std::string Play(const char* script, int frames, Probe probe) {
        const app::ScenarioParseResult parsed = app::ParseScenario(script, "s");
        EXPECT_EQ(parsed.error, "");
        for (const app::ScenarioCommand& command : parsed.commands) {
            // ScenarioInput does not run frames, so `frames` lines are played here. Commands
            // without such a line between them all land in the same next frame.
            if (command.kind == app::ScenarioCommand::Kind::Frames) {
                for (int i = 0; i < command.amount; ++i) Step(probe);
            } else {
                EXPECT_TRUE(scenario.Apply(command));
            }
        }
        // Without these frames, commands at the end of a script would be applied but not seen, and
        // a tap would not get to its release.
        for (int i = 0; i < frames; ++i) Step(probe);
        return seen;
    }

    // One frame in a fixed order: the engine takes in the pending input, the probe reads the
    // result, and FrameRan comes last so that the probe sees the frame's state before the scenario
    // moves on, for example to the release of a tap.
    template <class Probe>
    void Step(Probe& probe) {
        driver.Frame(1.0f / 60.0f);
        if (!seen.empty()) seen += ' ';
        seen += probe();
        scenario.FrameRan();
    }
};

TEST(ScenarioInputTest, KeyCommandsHoldForTheirFrames) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // Each group of three is one frame: h for held, d for pressed in this frame, u for released in
    // this frame. A tap is "hd-" and then "--u". Two taps before the same frame count as one. When
    // the second tap comes a frame later, its press meets the release of the first, which gives
    // "hdu". The number of groups is the script's own frames plus three, so the case with `frames
    // 2` has five.
    const Case cases[] = {
        {"key Left Shift tap\n", "hd- --u ---"},
        {"key Left Shift tap\nkey Left Shift tap\n", "hd- --u ---"},
        {"key Left Shift down\nframes 2\nkey Left Shift up\n", "hd- h-- --u --- ---"},
        {"key Left Shift tap\nkey Left Shift down\n", "hd- h-- h--"},  // a later down keeps it held
        {"key Left Shift tap\nframes 1\nkey Left Shift tap\n", "hd- hdu --u ---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new rig for each case, because held keys and the collected text would carry over.
        ScenarioRig rig;
        EXPECT_EQ(rig.Play(c.script, 3,
                           [&] {
                               const eng::Input& in = rig.input;
                               const eng::Key key = eng::Key::LeftShift;
                               return std::string(in.GetKey(key) ? "h" : "-") +
                                      (in.GetKeyDown(key) ? "d" : "-") + (in.GetKeyUp(key) ? "u" : "-");
                           }),
                  c.expected);
    }
}

TEST(ScenarioInputTest, PointerCommandsDriveThePointerZero) {
    ScenarioRig rig;
    const std::string seen =
        rig.Play("pointer down 10 20\nframes 1\npointer move 30 40\nframes 1\npointer up 50 60\n", 2, [&] {
            // The pointer exists from its press up to and including the frame of its release; in
            // the frame after that the lookup gives null, which the probe writes as "none".
            const eng::PointerState* p = rig.input.FindPointer(0);
            if (!p) return std::string("none");
            return fmt::format("{}{}{}@{},{}", p->held ? "h" : "-", p->down ? "d" : "-", p->up ? "u" : "-",
                               p->position.x, p->position.y);
        });
    // Four frames: one after the press, one after the move and the two extra ones. The release
    // also moves the pointer, to 50,60.
    EXPECT_EQ(seen, "hd-@10,20 h--@30,40 --u@50,60 none");
    app::ScenarioCommand look;
    look.kind = app::ScenarioCommand::Kind::Look;
    // Apply answers false for a command that it does not handle as input, so its caller has to
    // deal with `look`.
    EXPECT_FALSE(rig.scenario.Apply(look));
}

TEST(HeadlessAppTest, ScenarioInputRunsAndLookSaysThereIsNoBody) {
    TempDir dir;
    const std::string script = (dir.Path() / "input.scenario").string();
    // Three frames run before the `look` line, two and then one, which is the [3] in the expected
    // message. Unlike `interact` without a target, a `look` without a body is only logged: the
    // script goes on and the exit code is 0.
    std::ofstream(script) << "key W down\nframes 2\nkey Left Shift tap\npointer down 5 5\nframes 1\n"
                             "pointer up 5 5\nkey W up\nlook 10 20\nframes 1\n";
    const RunResult run =
        RunUndersea("--headless --script '" + script + "' --data-dir '" + dir.Path().string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[3] ERROR look: there is no active player body yet\n"), std::string::npos)
        << run.out;
}

}  // namespace

TEST(ScenarioTest, GridCommandsTakeAGridAndWholeCells) {
    // The usage texts are shared by several cases; the parser puts "s:1: " in front of them.
    constexpr const char* kSelect = "'select' takes a grid's UI path and a cell: COLUMN ROW, whole numbers from 0";
    constexpr const char* kDrag =
        "'drag-item' takes a grid's UI path and a cell, then the target grid's path and cell: "
        "GRID COLUMN ROW TOGRID COLUMN ROW";
    struct Case {
        const char* text;
        const char* error;
        const char* fields;  // path cell, then target and cell for drag-item
    };
    // A cell needs whole numbers from 0, and 1e9 is refused with the same message although it is
    // whole. In the last case the target grid's path is missing, so the line is one word short and
    // must not be read as a drag within the same grid.
    const Case cases[] = {
        {"select Bag/grid 2 3\n", "", "Bag/grid 2 3"},
        {"drag-item Bag/grid 0 1 Trash/grid 5 4\n", "", "Bag/grid 0 1 Trash/grid 5 4"},
        {"select Bag/grid 2\n", kSelect, ""},
        {"select Bag/grid -1 0\n", kSelect, ""},
        {"select Bag/grid 1.5 0\n", kSelect, ""},
        {"select Bag/grid 1e9 0\n", kSelect, ""},
        {"select Bag/grid two 0\n", kSelect, ""},
        {"drag-item Bag/grid 0 1 Trash/grid 5\n", kDrag, ""},
        {"drag-item Bag/grid 0 1 5 4\n", kDrag, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::ScenarioParseResult result = app::ParseScenario(c.text, "s");
        // An empty string in the table means that the line parses, so the prefix is added only for
        // real errors.
        EXPECT_EQ(result.error, *c.error ? fmt::format("s:1: {}", c.error) : std::string());
        // A refused line gives no command whose fields could be compared.
        if (*c.error) continue;
        ASSERT_EQ(result.commands.size(), 1u);
        const app::ScenarioCommand& command = result.commands[0];
        std::string fields = fmt::format("{} {} {}", command.path, command.column, command.row);
        // Only drag-item fills the target fields, so for `select` the text ends after the first
        // cell.
        if (command.kind == app::ScenarioCommand::Kind::DragItem)
            fields += fmt::format(" {} {} {}", command.toPath, command.toColumn, command.toRow);
        EXPECT_EQ(fields, c.fields);
    }
}
