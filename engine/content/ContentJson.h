#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/content/JsonReader.h"

namespace eng::content {

// Readers of the content files' JSON share these: each fault becomes one line naming the file, the field
// and what was expected, and reading goes on so that one pass reports every fault.
class ErrorList {
public:
    ErrorList(std::string_view source, std::vector<std::string>& out) : _source(source), _out(out) {}
    void Add(std::string_view where, std::string_view what) {
        _out.push_back(fmt::format("{}: {}: {}", _source, where, what));
    }
    bool Empty() const { return _out.empty(); }

private:
    std::string _source;
    std::vector<std::string>& _out;
};

inline std::string Path(std::string_view where, std::string_view key) {
    return fmt::format("{}.{}", where, key);
}

// Each key of the object that is not known, once, in the order of the keys' names (as the lines have always
// come).
inline void ReportUnknownKeys(const JsonValue& object, std::string_view where,
                              std::initializer_list<std::string_view> known, ErrorList& errors) {
    std::vector<std::string_view> unknown;
    for (const JsonValue& member : object)
        if (std::find(known.begin(), known.end(), member.Key()) == known.end())
            unknown.push_back(member.Key());
    if (unknown.empty()) return;
    std::sort(unknown.begin(), unknown.end());
    unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    for (std::string_view key : unknown) errors.Add(Path(where, key), "unknown key");
}

// A JSON integer that fits 64 signed bits; reals and out-of-range values are not whole numbers here.
inline std::optional<std::int64_t> WholeNumber(const JsonValue& value) {
    if (value.IsUnsigned()) {
        const std::uint64_t number = value.UInt64();
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.IsInteger()) return value.Int64();
    return std::nullopt;
}

// A non-empty string's text, or nothing.
inline std::optional<std::string_view> NonEmptyString(const JsonValue& value) {
    if (!value.IsString() || value.String().empty()) return std::nullopt;
    return value.String();
}

inline bool ReadWholeNumber(const JsonValue& value, std::string_view where, std::int64_t low,
                            std::int64_t high, std::string_view expected, std::int64_t& out,
                            ErrorList& errors) {
    const std::optional<std::int64_t> number = WholeNumber(value);
    if (!number || *number < low || *number > high) {
        errors.Add(where, expected);
        return false;
    }
    out = *number;
    return true;
}

// The file `relative` names inside the content folder `root`, or nothing with `why` saying what is wrong
// with the name: content names files of the content folder only, so a path that is empty, absolute, climbs
// with "..", or leaves the folder through a symbolic link is refused rather than opened.
inline std::optional<std::filesystem::path> ContentPath(const std::filesystem::path& root,
                                                        std::string_view relative, std::string& why) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) {
        why = "expected the name of a file in the content folder";
        return std::nullopt;
    }
    const std::filesystem::path name(relative);
    if (name.has_root_path()) {
        why = fmt::format("'{}' is an absolute path; expected a path inside the content folder", relative);
        return std::nullopt;
    }
    for (const std::filesystem::path& part : name) {
        if (part == "..") {
            why = fmt::format("'{}' climbs out of the content folder with '..'", relative);
            return std::nullopt;
        }
    }
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    const std::filesystem::path target =
        error ? std::filesystem::path() : std::filesystem::weakly_canonical(root / name, error);
    if (error) {
        why = fmt::format("'{}' cannot be resolved ({})", relative, error.message());
        return std::nullopt;
    }
    // Component by component, so that "content-old" is not taken for inside "content".
    auto [inBase, inTarget] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (inBase != base.end() && !(std::next(inBase) == base.end() && inBase->empty())) {
        why = fmt::format("'{}' leads out of the content folder through a symbolic link", relative);
        return std::nullopt;
    }
    return root / name;
}

// The whole file; a file that does not open leaves `errors` holding that one line.
inline std::optional<std::string> ReadContentFile(const std::filesystem::path& path,
                                                  std::vector<std::string>& errors) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors.assign(1, fmt::format("{}: cannot open the file", path.string()));
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The parsed text in `document`, or false with the parser's complaint as an error of "text".
inline bool ParseContentText(std::string_view text, JsonDocument& document, ErrorList& errors) {
    if (document.Parse(text)) return true;
    errors.Add("text", document.Error());
    return false;
}

}  // namespace eng::content
