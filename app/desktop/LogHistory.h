#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

// The last lines of the log, kept for the log panel. Lines may arrive from worker threads; the panel reads
// them on the main thread under the same lock. Slots keep their string buffers, so a full history takes
// new lines without allocating once the slots have grown to the usual line length.
class LogHistory final : public eng::LogSink {
public:
    static constexpr std::size_t Capacity = 200;

    struct Line {
        eng::LogLevel level = eng::LogLevel::Info;
        std::string text;
    };

    void Write(eng::LogLevel level, std::string_view text) override;

    // Calls visit(const Line&) for every kept line, oldest first, while holding the lock.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        std::lock_guard lock(_mutex);
        const std::size_t first = _count < Capacity ? 0 : _next;
        for (std::size_t i = 0; i < _count; ++i) visit(_lines[(first + i) % Capacity]);
    }
    // Calls visit(const Line&) for the kept lines [begin, end), oldest first; the range is clamped.
    template <class Visit>
    void ForRange(std::size_t begin, std::size_t end, Visit&& visit) const {
        std::lock_guard lock(_mutex);
        const std::size_t first = _count < Capacity ? 0 : _next;
        if (end > _count) end = _count;
        for (std::size_t i = begin; i < end; ++i) visit(_lines[(first + i) % Capacity]);
    }

    std::size_t Count() const;
    // Counts every line ever written, so a reader can tell that something new arrived.
    std::uint64_t Written() const;

private:
    mutable std::mutex _mutex;
    std::array<Line, Capacity> _lines;
    std::size_t _next = 0;
    std::size_t _count = 0;
    std::uint64_t _written = 0;
};

}  // namespace app
