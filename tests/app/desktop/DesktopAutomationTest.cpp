/*
 * Checks how ReadDesktopAutomation turns the raw texts of the variables into frames, a screenshot
 * path, timed shots and a script, or into an error. The tests are tables of texts in which nullptr
 * stands for an unset variable, and an empty text must count as the same. An error has to name
 * both the variable and the text it refused.
 */
#include "app/desktop/DesktopAutomation.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopAutomationTest, ReadsFramesAndScreenshotOrNamesTheBadValue) {
    struct Case {
        const char* frames;
        const char* screenshot;
        long long expectedFrames;
        const char* expectedScreenshot;
        bool expectError;
    };
    // The frame count must be a whole number above zero with nothing around it, so "12x" and " 12"
    // fail alike. The 23-digit value is beyond long long, whose maximum has 19 digits, and must be
    // refused rather than cut down.
    const Case cases[] = {
        {nullptr, nullptr, 0, "", false},
        {"", "", 0, "", false},
        {"60", "/tmp/a.png", 60, "/tmp/a.png", false},
        {"1", nullptr, 1, "", false},
        {"0", nullptr, 0, "", true},
        {"-5", nullptr, 0, "", true},
        {"12x", nullptr, 0, "", true},
        {" 12", nullptr, 0, "", true},
        {"99999999999999999999999", nullptr, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frames='" << (c.frames ? c.frames : "(unset)") << "'");
        app::DesktopAutomationVariables variables;
        variables.frames = c.frames;
        variables.screenshot = c.screenshot;
        const app::DesktopAutomationResult result = app::ReadDesktopAutomation(variables);
        EXPECT_EQ(!result.error.empty(), c.expectError) << result.error;
        if (c.expectError) {
            EXPECT_NE(result.error.find("UNDERSEA_DESKTOP_FRAMES"), std::string::npos);
            EXPECT_NE(result.error.find(c.frames), std::string::npos);
            // After an error the other results are left unchecked.
            continue;
        }
        EXPECT_EQ(result.automation.frames, c.expectedFrames);
        EXPECT_EQ(result.automation.screenshot.string(), c.expectedScreenshot);
    }
}

TEST(DesktopAutomationTest, ReadsShotsInTheirOrderOrNamesTheBadList) {
    struct Case {
        const char* shotAt;
        std::vector<app::ShotAt> expected;
        bool expectError;
    };
    // Shots keep the order of the list: 90 before 30 is not sorted. An empty entry, even after a
    // last comma, spoils the list.
    const Case cases[] = {
        {nullptr, {}, false},
        {"", {}, false},
        {"30:/tmp/surface.png", {{30, "/tmp/surface.png"}}, false},
        {"90:b.png,30:a.png", {{90, "b.png"}, {30, "a.png"}}, false},
        // A file name may hold a colon of its own; the first one ends the frame.
        {"5:shots/at:5.png", {{5, "shots/at:5.png"}}, false},
        {"30", {}, true},
        {"30:", {}, true},
        {":a.png", {}, true},
        {"0:a.png", {}, true},
        {"x:a.png", {}, true},
        {"30:a.png,", {}, true},
        {"30:a.png,,40:b.png", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shotAt='" << (c.shotAt ? c.shotAt : "(unset)") << "'");
        app::DesktopAutomationVariables variables;
        variables.shotAt = c.shotAt;
        variables.script = "walk.txt";
        const app::DesktopAutomationResult result = app::ReadDesktopAutomation(variables);
        EXPECT_EQ(!result.error.empty(), c.expectError) << result.error;
        // Checked for bad lists too: "30:a.png," must give no shots at all, not the good first
        // one.
        EXPECT_EQ(result.automation.shots, c.expected);
        if (c.expectError) {
            EXPECT_NE(result.error.find("UNDERSEA_DESKTOP_SHOT_AT"), std::string::npos);
            EXPECT_NE(result.error.find(c.shotAt), std::string::npos);
        } else {
            EXPECT_EQ(result.automation.script, "walk.txt");
        }
    }
}

}  // namespace
