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
        const app::DesktopAutomationResult result = app::ReadDesktopAutomation(c.frames, c.screenshot);
        EXPECT_EQ(!result.error.empty(), c.expectError) << result.error;
        if (c.expectError) {
            EXPECT_NE(result.error.find("UNDERSEA_DESKTOP_FRAMES"), std::string::npos);
            EXPECT_NE(result.error.find(c.frames), std::string::npos);
            continue;
        }
        EXPECT_EQ(result.automation.frames, c.expectedFrames);
        EXPECT_EQ(result.automation.screenshot.string(), c.expectedScreenshot);
    }
}

}  // namespace
