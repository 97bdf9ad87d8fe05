#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.network/Runtime/ITextDownloader.h"
#include "engine/net/HttpClient.h"

namespace eng {
class MainThreadDispatcher;
}

namespace zenk::game::network {

// The requests on their way, counted so that a run that wants its answers on a known frame can wait for them.
struct RequestsInFlight {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;

    void Begin();
    void End();
    // False when the time ran out with requests still out.
    bool WaitForNone(std::chrono::milliseconds limit);
};

// One GET at a time on a worker thread; the answer comes back through the dispatcher on the main thread.
// A second request before the first ends takes over the pending callback, so both answers reach it.
class WebRequestTextDownloader final : public ITextDownloader {
public:
    static constexpr const char* TAG = "WebRequestTextDownloader";

    WebRequestTextDownloader(core::IGameLogger* logger, eng::net::HttpClient client,
                             std::shared_ptr<eng::MainThreadDispatcher> answers,
                             std::shared_ptr<RequestsInFlight> inFlight = nullptr);
    ~WebRequestTextDownloader() override;

    void DownloadText(const std::string& url, std::function<void(const std::string&)> onFinished) override;

private:
    // Main thread only; the worker only carries the pointer back through the dispatcher.
    struct State {
        core::IGameLogger* logger = nullptr;
        std::function<void(const std::string&)> finishAction;
        bool alive = true;
    };
    std::shared_ptr<State> _state;
    eng::net::HttpClient _client;
    std::shared_ptr<eng::MainThreadDispatcher> _answers;
    std::shared_ptr<RequestsInFlight> _inFlight;
};

}  // namespace zenk::game::network
