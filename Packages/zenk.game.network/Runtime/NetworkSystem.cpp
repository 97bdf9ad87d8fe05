/*
 * Holds the HTTP settings and makes downloaders that post their answers to one dispatcher. Awake
 * registers the instance and reads the environment; Update then runs the queued answers. The
 * dispatcher and the request counter are shared with the downloaders, so they outlive this
 * component while a request still holds them.
 */
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"

#include <cstdlib>
#include <string_view>

#include "Packages/zenk.game.network/Runtime/WebRequestTextDownloader.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/MainThreadDispatcher.h"

namespace zenk::game::network {

NetworkSystem::NetworkSystem()
    : _answers(std::make_shared<eng::MainThreadDispatcher>()), _inFlight(std::make_shared<RequestsInFlight>()) {
    _httpOptions.connectTimeoutMs = 10'000;
    _httpOptions.totalTimeoutMs = 20'000;
    // 2u << 20 is 2 * 1,048,576 = 2,097,152 bytes, or 2 MiB.
    _httpOptions.maxBodyBytes = 2u << 20;
}

NetworkSystem::~NetworkSystem() {
    // A duplicate component must not clear the pointer to the registered one when it goes.
    if (_instance == this) _instance = nullptr;
}

void NetworkSystem::Awake() {
    // The first component to wake stays the shared instance.
    if (!_instance) _instance = this;
    if (const char* value = std::getenv("UNDERSEA_NETWORK_REACHABLE"); value && *value) {
        const std::string_view text = value;
        if (text == "0" || text == "1") {
            eng::net::Reachability::SetOverride(text == "1");
        } else {
            eng::Log::Warning("UNDERSEA_NETWORK_REACHABLE takes 0 or 1; the machine's own answer is used");
        }
    }
    if (const char* ca = std::getenv("UNDERSEA_TEST_CA_FILE"); ca && *ca) _httpOptions.testCaFile = ca;
    if (const char* answers = std::getenv("UNDERSEA_NETWORK_ANSWERS"); answers && *answers) {
        if (std::string_view(answers) == "wait")
            _waitForAnswers = true;
        else
            eng::Log::Warning("UNDERSEA_NETWORK_ANSWERS takes only wait; answers land when they come");
    }
}

void NetworkSystem::Update(float) {
    // This blocks the main thread, and it comes before RunPending so that answers posted during
    // the wait run in this same update. Requests started by those callbacks are waited for at the
    // next one.
    if (_waitForAnswers && !_inFlight->WaitForNone(std::chrono::seconds(10)))
        eng::Log::Warning("NetworkSystem. Requests still out after 10 s; going on without their answers");
    _answers->RunPending();
}

bool NetworkSystem::IsInternetAvailable() const {
    return eng::net::Reachability::IsReachable();
}

std::unique_ptr<ITextDownloader> NetworkSystem::CreateTextDownloader(core::IGameLogger* logger) const {
    return std::make_unique<WebRequestTextDownloader>(logger, eng::net::HttpClient(_httpOptions), _answers,
                                                      _inFlight);
}

}  // namespace zenk::game::network
