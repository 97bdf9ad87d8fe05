/*
 * Answers how much memory the machine has and what model it is from two Linux system files. Each
 * getter reads its file on first use, passes the text to a parser and keeps the result in an
 * optional, so a value set beforehand means the file is not opened. A file that cannot be read or
 * understood still yields an answer: 0 MB or the default model.
 */
#include "engine/services/DeviceInfo.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::optional<std::string> ReadSmallFile(std::string_view path) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) return std::nullopt;
    std::ostringstream text;
    // Copies the stream to its end instead of asking for a size, because files under /proc report
    // a size of 0.
    text << in.rdbuf();
    return std::move(text).str();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// The first line that begins with the label decides the result; a bad number or unit there ends
// the search. "MemTotal:  16384256 kB" gives 16384256 / 1024 = 16000, the fraction dropped.
std::optional<int> DeviceInfo::MegabytesFromMemInfo(std::string_view text) {
    constexpr std::string_view label = "MemTotal:";
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.starts_with(label)) continue;
        line = Trim(line.substr(label.size()));
        long long kilobytes = 0;
        std::size_t digits = 0;
        for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
            kilobytes = kilobytes * 10 + (line[digits] - '0');
            // Tested after each digit, so the next multiplication by ten cannot overflow and the
            // quotient below fits an int.
            if (kilobytes > std::numeric_limits<int>::max() * 1024LL) return std::nullopt;
        }
        if (digits == 0) return std::nullopt;
        const std::string_view unit = Trim(line.substr(digits));
        // The kernel has always written kB here; any other unit is a text we do not understand.
        if (unit != "kB") return std::nullopt;
        return static_cast<int>(kilobytes / 1024);
    }
    return std::nullopt;
}

std::string DeviceInfo::ModelFromProductName(std::string_view text) {
    const std::string_view model = Trim(text);
    return std::string(model.empty() ? DefaultDeviceModel : model);
}

int DeviceInfo::SystemMemorySize() const {
    if (!_systemMemorySize) {
        const std::optional<std::string> text = ReadSmallFile(MemInfoPath);
        const std::optional<int> megabytes = text ? MegabytesFromMemInfo(*text) : std::nullopt;
        if (!megabytes)
            Log::Warning(fmt::format("DeviceInfo: no memory size in {}; counting it as 0 MB", MemInfoPath));
        // A failure is stored as 0 too, so neither the read nor the warning is repeated.
        _systemMemorySize = megabytes.value_or(0);
    }
    return *_systemMemorySize;
}

const std::string& DeviceInfo::DeviceModel() const {
    if (!_deviceModel) {
        const std::optional<std::string> text = ReadSmallFile(ProductNamePath);
        _deviceModel = ModelFromProductName(text.value_or(std::string()));
    }
    return *_deviceModel;
}

}  // namespace eng
