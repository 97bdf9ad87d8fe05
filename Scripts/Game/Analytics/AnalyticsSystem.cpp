/*
 * Holds text events in memory until a sink is ready, then passes them on. PostInit schedules one
 * check, CheckDependencies finds or opens the sink, and OnDependencyStatus sets the ready flag and
 * replays what was waiting. The key and rewarded-ad events go through LogEvent and may wait there,
 * while revenue goes straight to the sink with a numeric value and never waits.
 */
#include "Scripts/Game/Analytics/AnalyticsSystem.h"

#include <cctype>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolderService.h"

namespace game {

void AnalyticsSystem::PostInit() {
    if (_isCheckStarted) return;
    _isCheckStarted = true;
    Game* game = Game::Instance();
    eng::MainThreadDispatcher* dispatcher = game ? game->GetMainThreadDispatcher() : nullptr;
    // With a dispatcher the check runs later from its queue; without one it runs before PostInit
    // returns.
    if (dispatcher)
        dispatcher->Post([this] { CheckDependencies(); });
    else
        CheckDependencies();
}

void AnalyticsSystem::SetSink(std::unique_ptr<AnalyticsSink> sink) {
    _sink = std::move(sink);
}

void AnalyticsSystem::CheckDependencies() {
    // A sink given through SetSink before the check wins, and no file is opened.
    if (_sink) {
        OnDependencyStatus(AvailableStatus);
        return;
    }
    const auto* folder = GetWorld().FindService<eng::DataFolderService>();
    if (!folder || folder->root.empty()) {
        // A run on an in-memory store (the tests): nowhere to write, so the events stay in memory.
        eng::Log::Info("AnalyticsSystem. No data folder: the events stay in memory");
        return;
    }
    auto sink = std::make_unique<JsonLinesAnalyticsSink>();
    const std::string error = sink->Open(folder->root / JsonLinesAnalyticsSink::FileName);
    if (!error.empty()) {
        // The sink that failed to open is dropped on return and _sink stays empty, so later text
        // events keep collecting in memory.
        OnDependencyStatus(error);
        return;
    }
    _sink = std::move(sink);
    OnDependencyStatus(AvailableStatus);
}

void AnalyticsSystem::OnDependencyStatus(std::string_view status) {
    if (IsReady()) return;
    if (status != AvailableStatus || !_sink) {
        eng::Log::Error(fmt::format("AnalyticsSystem. Could not resolve all dependencies: {}",
                                    eng::net::CutForLog(status, 200)));
        return;
    }
    // Set after _sink is in place, so a thread that reads the flag with acquire order also sees
    // the sink. It also has to come before the replay below, or LogEvent would put each event back
    // into the queue.
    _isReady.store(true, std::memory_order_release);
    std::vector<AdEventSave> waiting;
    waiting.swap(_notSentEvents);
    for (const AdEventSave& event : waiting) LogEvent(event.Category, event.Action, event.Value);
}

void AnalyticsSystem::LogEvent(std::string_view category, std::string_view action, std::string_view value) {
    // The queue is filled without a lock, so until the sink is ready these events must come from
    // one thread.
    if (!IsReady()) {
        _notSentEvents.push_back({std::string(category), std::string(action), std::string(value)});
        return;
    }
    Send(category, action, value);
}

void AnalyticsSystem::Send(std::string_view category, std::string_view action, std::string_view value) {
    // The category becomes the event name and the action the name of its single parameter: a key
    // gained at "Main Menu" is sent as game_keys with get_keys set to "main_menu".
    if (!_sink->Send(category, {{std::string(action), std::string(value)}}))
        eng::Log::Error(fmt::format("AnalyticsSystem. The event '{}' could not be written", category));
}

std::string AnalyticsSystem::TransformPlacement(std::string_view placement) {
    std::string result;
    result.reserve(placement.size());
    // Works byte by byte and keeps the length, so two spaces give two underscores. The cast to
    // unsigned char is needed because tolower is undefined for negative values other than EOF.
    for (const char c : placement)
        result += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

void AnalyticsSystem::GettingKeyAnalyticsEvent(std::string_view placement) {
    LogEvent("game_keys", "get_keys", TransformPlacement(placement));
}

void AnalyticsSystem::ConsumeKeyAnalyticsEvent(std::string_view placement) {
    LogEvent("game_keys", "consume_keys", TransformPlacement(placement));
}

void AnalyticsSystem::RandomAdItemConsumeKeyAnalyticsEvent(std::string_view itemName) {
    LogEvent("game_keys", "consume_for_random_item", TransformPlacement(itemName));
}

void AnalyticsSystem::ShowRewardedAdAnalyticsEvent(std::string_view placement) {
    LogEvent("rewarded_ads", "show_Ad", TransformPlacement(placement));
}

void AnalyticsSystem::LogAdsRevenueEvent(std::string_view platform, std::string_view network,
                                         std::string_view adUnit, std::string_view adFormat, double revenue) {
    eng::Log::Info(fmt::format("AnalyticsSystem. Ad revenue: platform {}, network {}, format {}, unit {}", platform,
                               network, adFormat, adUnit));
    // Can be called from the advertisement thread, and the waiting list has no lock and holds
    // texts only, so early revenue is not queued.
    if (!IsReady()) {
        eng::Log::Warning("AnalyticsSystem. The analytics sink is not initialised; the revenue is dropped");
        return;
    }
    const std::vector<AnalyticsParameter> parameters = {
        {"ad_platform", std::string(platform)}, {"ad_source", std::string(network)},
        {"ad_unit_name", std::string(adUnit)},   {"ad_format", std::string(adFormat)},
        {"currency", std::string("USD")},        {"value", revenue}};
    // The same parameters go out under two event names, and a failure of the first does not stop
    // the second.
    for (const char* name : {"AdsRevenue", "ad_impression"})
        if (!_sink->Send(name, parameters))
            eng::Log::Error(fmt::format("Error: the event '{}' could not be written", name));
}

}  // namespace game
