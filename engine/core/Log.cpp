/*
 * Hands each log line to the registered sinks in the order they were added, under one process-wide
 * mutex. A capture is itself a sink: it registers in its constructor, stores lines as they arrive
 * and unregisters in its destructor. The list holds bare pointers, so a sink must be removed
 * before it is destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>

namespace eng {

namespace {
// A function-local static is built on first use, so other static initializers can already log.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
    }
    return "INFO";
}

void Log::Write(LogLevel level, std::string_view text) {
    // Lines may come from a worker thread (a store flush, a download); sinks see one line at a time.
    std::lock_guard lock(SinkMutex());
    // The mutex is held and not recursive, so a sink must not log or change the sink list from its
    // Write.
    for (LogSink* sink : Sinks()) sink->Write(level, text);
}

void Log::AddSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    // Drops each registration of this sink; an unknown one changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(_lines.size());
    for (const auto& line : _lines) texts.push_back(line.text);
    return texts;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : _lines)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) { return line.text == text; }));
}

}  // namespace eng
