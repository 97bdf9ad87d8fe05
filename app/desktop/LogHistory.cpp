/*
 * Keeps log lines in a ring of fixed slots under one lock: once all are filled, a new line
 * overwrites the oldest, while the written total keeps growing.
 */
#include "app/desktop/LogHistory.h"

namespace app {

void LogHistory::Write(eng::LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    Line& line = _lines[_next];
    line.level = level;
    line.text.assign(text);
    _next = (_next + 1) % Capacity;
    if (_count < Capacity) ++_count;
    ++_written;
}

std::size_t LogHistory::Count() const {
    std::lock_guard lock(_mutex);
    return _count;
}

std::uint64_t LogHistory::Written() const {
    std::lock_guard lock(_mutex);
    return _written;
}

}  // namespace app
