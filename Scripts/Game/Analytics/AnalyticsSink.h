#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// One parameter of an analytics event: a text, or a real number for revenue.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// Where analytics events go. Send may be called from the advertisement thread: sinks are thread-safe.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // False when the event could not be written.
    virtual bool Send(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// Events as JSON Lines, one object a line ({"time":...,"event":...,"parameters":{...}}), appended to a file
// in the data folder and flushed line by line, so that an ended process leaves every line it sent.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    ~JsonLinesAnalyticsSink() override;
    // Empty when the file opens; otherwise why it did not.
    std::string Open(const std::filesystem::path& file);
    bool Send(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) override;

private:
    std::mutex _mutex;
    std::FILE* _file = nullptr;
};

}  // namespace game
