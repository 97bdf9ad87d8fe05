#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Game/Analytics/AnalyticsSink.h"
#include "engine/scene/Component.h"

namespace game {

// One event waiting for the analytics sink: the event name, its one parameter's name and its text value.
struct AdEventSave {
    std::string Category;
    std::string Action;
    std::string Value;

    bool operator==(const AdEventSave&) const = default;
};

// The game's analytics events, each a name with one text parameter. The sink becomes ready once its check
// has answered (through the main-thread dispatcher); events raised before wait in order and go out then.
// Advertisement revenue is never queued. On the desktop the sink is a JSON Lines file in the data folder.
class AnalyticsSystem : public eng::Component {
    ENG_COMPONENT("AnalyticsSystem")

public:
    static constexpr std::string_view AvailableStatus = "available";

    // Frame 0 of the start-up: starts the check, whose answer comes through the dispatcher.
    void PostInit();
    // The check's answer: "available" makes the sink ready and sends what waited; anything else keeps every
    // event in memory for the rest of the process.
    void OnDependencyStatus(std::string_view status);
    // For tests: the sink the check then finds available (none: the data folder's file).
    void SetSink(std::unique_ptr<AnalyticsSink> sink);

    void LogEvent(std::string_view category, std::string_view action, std::string_view value);
    void LogGameEvent(std::string_view action, std::string_view value) { LogEvent("Game", action, value); }
    void LogGameScreenEvent(std::string_view step) { LogEvent("Game", "Screen", step); }
    void GettingKeyAnalyticsEvent(std::string_view placement);
    void ConsumeKeyAnalyticsEvent(std::string_view placement);
    void RandomAdItemConsumeKeyAnalyticsEvent(std::string_view itemName);
    void ShowRewardedAdAnalyticsEvent(std::string_view placement);
    // May come from the advertisement thread: reads only the ready flag and talks only to the sink.
    void LogAdsRevenueEvent(std::string_view platform, std::string_view network, std::string_view adUnit,
                            std::string_view adFormat, double revenue);

    bool IsReady() const { return _isReady.load(std::memory_order_acquire); }
    const std::vector<AdEventSave>& NotSentEvents() const { return _notSentEvents; }

    // "Continue After Death" -> "continue_after_death".
    static std::string TransformPlacement(std::string_view placement);

private:
    void CheckDependencies();
    void Send(std::string_view category, std::string_view action, std::string_view value);

    std::vector<AdEventSave> _notSentEvents;
    std::unique_ptr<AnalyticsSink> _sink;
    std::atomic<bool> _isReady{false};
    bool _isCheckStarted = false;
};

}  // namespace game
