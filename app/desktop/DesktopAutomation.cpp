/*
 * Turns four environment variables into the settings that drive a window run. The environment
 * reader only collects the raw pointers and hands them to the parser, so the parser itself works
 * on plain strings. A frame count that does not read ends the parse before the other three are
 * looked at, while a bad shot list leaves the settings read earlier beside the error. Callers have
 * to look at the error before they use the settings.
 */
#include "app/desktop/DesktopAutomation.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <fmt/format.h>

namespace app {

namespace {

// from_chars takes no leading space or plus sign and reports overflow through ec. The check on ptr
// refuses trailing text, so "12x" fails instead of reading as 12.
std::optional<long long> PositiveWholeNumber(std::string_view text) {
    long long value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// Cuts at commas, then at the first colon, so a file name may hold a colon but no comma:
// "5:a.png,9:b.png" gives frames 5 and 9. A trailing comma leaves an empty entry, which fails.
// Entries read before a bad one are already in shots, and the caller clears them.
bool ReadShots(std::string_view text, std::vector<ShotAt>& shots) {
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos || colon + 1 == entry.size()) return false;
        const std::optional<long long> frame = PositiveWholeNumber(entry.substr(0, colon));
        if (!frame) return false;
        shots.push_back({*frame, std::filesystem::path(std::string(entry.substr(colon + 1)))});
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

DesktopAutomationResult ReadDesktopAutomation(const DesktopAutomationVariables& variables) {
    DesktopAutomationResult result;
    if (variables.frames && *variables.frames) {
        const std::optional<long long> frames = PositiveWholeNumber(variables.frames);
        if (!frames) {
            result.error = fmt::format(
                "UNDERSEA_DESKTOP_FRAMES takes a whole number of frames above 0, not '{}'", variables.frames);
            return result;
        }
        result.automation.frames = *frames;
    }
    if (variables.screenshot && *variables.screenshot) result.automation.screenshot = variables.screenshot;
    if (variables.script && *variables.script) result.automation.script = variables.script;
    if (variables.shotAt && *variables.shotAt && !ReadShots(variables.shotAt, result.automation.shots)) {
        result.automation.shots.clear();
        result.error = fmt::format(
            "UNDERSEA_DESKTOP_SHOT_AT takes FRAME:FILE entries (a frame above 0) separated by commas, not "
            "'{}'",
            variables.shotAt);
    }
    return result;
}

DesktopAutomationResult ReadDesktopAutomationFromEnvironment() {
    DesktopAutomationVariables variables;
    variables.frames = std::getenv("UNDERSEA_DESKTOP_FRAMES");
    variables.screenshot = std::getenv("UNDERSEA_DESKTOP_SCREENSHOT");
    variables.script = std::getenv("UNDERSEA_DESKTOP_SCRIPT");
    variables.shotAt = std::getenv("UNDERSEA_DESKTOP_SHOT_AT");
    return ReadDesktopAutomation(variables);
}

}  // namespace app
