/*
 * Reads the system's clocks: a monotonic one for elapsed time, the wall clock for unix seconds and
 * local date text.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace eng {

namespace {
// Taken during static initialization, so elapsed time counts from program start.
const auto kProcessStart = std::chrono::steady_clock::now();
}

double Clock::RealtimeSinceStartup() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

std::int64_t UnixTimeSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string LocalDateTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the offsets.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace eng
