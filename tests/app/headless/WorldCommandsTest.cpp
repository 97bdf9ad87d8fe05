/*
 * Feeds short scripts to the scenario parser and checks the commands or the error it returns for
 * look-at, where and interact, without starting a game.
 */
#include <gtest/gtest.h>

#include "app/Scenario.h"

namespace {

TEST(WorldCommandsParseTest, LookAtWhereAndInteractReadTheirArguments) {
    const app::ScenarioParseResult result =
        app::ParseScenario("look-at 3 -10.5 5e0\nwhere\ninteract   # as the button would\n", "s");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].kind, app::ScenarioCommand::Kind::LookAt);
    EXPECT_EQ(result.commands[0].point, eng::Vector3(3.0f, -10.5f, 5.0f));
    EXPECT_EQ(result.commands[1].kind, app::ScenarioCommand::Kind::Where);
    // Lines are counted from 1. The text after # on the next line is a comment, so interact still
    // has no argument.
    EXPECT_EQ(result.commands[1].line, 2);
    EXPECT_EQ(result.commands[2].kind, app::ScenarioCommand::Kind::Interact);
}

TEST(WorldCommandsParseTest, MalformedLinesStopTheRunWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 1e40 is a valid number but exceeds the largest float, about 3.4e38, so it is refused like a
    // word.
    const Case cases[] = {
        {"look-at 1 2\n", "s:1: 'look-at' takes three numbers X Y Z"},
        {"look-at 1 2 3 4\n", "s:1: 'look-at' takes three numbers X Y Z"},
        {"frames 1\nlook-at 1 up 3\n", "s:2: 'look-at' takes three numbers X Y Z"},
        {"look-at 1 2 1e40\n", "s:1: 'look-at' takes three numbers X Y Z"},
        {"where now\n", "s:1: 'where' takes nothing"},
        {"interact door\n", "s:1: 'interact' takes nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::ScenarioParseResult result = app::ParseScenario(c.text, "s");
        // In the third case the valid "frames 1" is dropped too: one bad line leaves no commands
        // at all.
        EXPECT_TRUE(result.commands.empty());
        EXPECT_EQ(result.error, c.error);
    }
}

}  // namespace
