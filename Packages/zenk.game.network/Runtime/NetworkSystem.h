#pragma once

#include <memory>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "Packages/zenk.game.network/Runtime/ITextDownloader.h"
#include "Packages/zenk.game.network/Runtime/WebRequestTextDownloader.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Component.h"

namespace eng {
class MainThreadDispatcher;
}

namespace zenk::game::network {

// Reachability and the downloaders of the shared packages. Settings from the environment:
// UNDERSEA_NETWORK_REACHABLE=0|1 overrides what the machine reports; UNDERSEA_TEST_CA_FILE adds a
// certificate authority for a test server; UNDERSEA_NETWORK_ANSWERS=wait makes each update first wait (up to
// 10 s) for the requests on their way, so that every answer lands on the frame after it was sent and a
// scenario's log is the same at every run.
class NetworkSystem : public eng::Component, public core::INetworkChecker {
    ENG_COMPONENT("NetworkSystem")

public:
    NetworkSystem();
    ~NetworkSystem() override;

    static NetworkSystem* Instance() { return _instance; }

    bool IsInternetAvailable() const override;
    std::unique_ptr<ITextDownloader> CreateTextDownloader(core::IGameLogger* logger) const;

    eng::net::HttpOptions& HttpSettings() { return _httpOptions; }
    // Where the downloaders' answers wait for the main thread; drained at each update.
    const std::shared_ptr<eng::MainThreadDispatcher>& Answers() const { return _answers; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    static inline NetworkSystem* _instance = nullptr;
    eng::net::HttpOptions _httpOptions;
    std::shared_ptr<eng::MainThreadDispatcher> _answers;
    std::shared_ptr<RequestsInFlight> _inFlight;
    bool _waitForAnswers = false;
};

}  // namespace zenk::game::network
