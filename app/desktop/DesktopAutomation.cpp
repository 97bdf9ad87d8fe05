#include "app/desktop/DesktopAutomation.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace app {

DesktopAutomationResult ReadDesktopAutomation(const char* framesText, const char* screenshotText) {
    DesktopAutomationResult result;
    if (framesText && *framesText) {
        const std::string_view text = framesText;
        long long frames = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || frames <= 0) {
            result.error =
                fmt::format("UNDERSEA_DESKTOP_FRAMES takes a whole number of frames above 0, not '{}'", text);
            return result;
        }
        result.automation.frames = frames;
    }
    if (screenshotText && *screenshotText) result.automation.screenshot = screenshotText;
    return result;
}

DesktopAutomationResult ReadDesktopAutomationFromEnvironment() {
    return ReadDesktopAutomation(std::getenv("UNDERSEA_DESKTOP_FRAMES"),
                                 std::getenv("UNDERSEA_DESKTOP_SCREENSHOT"));
}

}  // namespace app
