/*
 * Writes each analytics event as one line of JSON to a file opened once. Open must succeed before
 * Send can write, and both take the same mutex, so events may come from several threads.
 */
#include "Scripts/Game/Analytics/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Clock.h"

namespace game {

namespace dj = zenk::game::dictionary_json;

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
    if (_file) std::fclose(_file);
}

std::string JsonLinesAnalyticsSink::Open(const std::filesystem::path& file) {
    std::lock_guard lock(_mutex);
    // A second call keeps the file already open and reports success, even for another path.
    if (_file) return {};
    // Appended only, never through a link someone put in its place.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    _file = ::fdopen(fd, "a");
    if (!_file) {
        // The error text is taken before close, which may overwrite errno.
        const std::string error = std::strerror(errno);
        ::close(fd);
        return error;
    }
    return {};
}

bool JsonLinesAnalyticsSink::Send(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) {
    dj::SaveMap values;
    for (const AnalyticsParameter& parameter : parameters) {
        if (const auto* text = std::get_if<std::string>(&parameter.value))
            values.Set(parameter.name, dj::SaveValue(*text));
        else
            values.Set(parameter.name, dj::SaveValue(std::get<double>(parameter.value)));
    }
    dj::SaveMap line;
    line.Set("time", dj::SaveValue(static_cast<std::int64_t>(eng::UnixTimeSeconds())));
    line.Set("event", dj::SaveValue(eventName));
    line.Set("parameters", dj::SaveValue(std::move(values)));
    std::string json;
    if (!dj::WriteJson(line, json)) return false;
    json += '\n';
    // The line is built outside the lock and written whole under it, so lines from two threads
    // cannot mix and the lock is held only for the write.
    std::lock_guard lock(_mutex);
    if (!_file) return false;
    return std::fwrite(json.data(), 1, json.size(), _file) == json.size() && std::fflush(_file) == 0;
}

}  // namespace game
