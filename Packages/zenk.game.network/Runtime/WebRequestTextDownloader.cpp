/*
 * Runs each download on a detached worker thread and brings the answer back through the
 * dispatcher. The worker holds copies and shared pointers, not the downloader, which may therefore
 * be destroyed while a request is out; the alive flag then drops the answer. A request is counted
 * from before its thread starts until its answer is queued.
 */
#include "Packages/zenk.game.network/Runtime/WebRequestTextDownloader.h"

#include <thread>

#include "engine/runtime/MainThreadDispatcher.h"

namespace zenk::game::network {

void RequestsInFlight::Begin() {
    std::lock_guard lock(mutex);
    ++count;
}

void RequestsInFlight::End() {
    {
        std::lock_guard lock(mutex);
        --count;
    }
    // Notified after the lock is released, so a woken waiter does not run straight into a held
    // mutex.
    changed.notify_all();
}

bool RequestsInFlight::WaitForNone(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // Returns at once when the count is already 0; the predicate also keeps a spurious wake-up
    // from ending the wait early.
    return changed.wait_for(lock, limit, [this] { return count == 0; });
}

WebRequestTextDownloader::WebRequestTextDownloader(core::IGameLogger* logger, eng::net::HttpClient client,
                                                   std::shared_ptr<eng::MainThreadDispatcher> answers,
                                                   std::shared_ptr<RequestsInFlight> inFlight)
    : _state(std::make_shared<State>()),
      _client(std::move(client)),
      _answers(std::move(answers)),
      _inFlight(std::move(inFlight)) {
    _state->logger = logger;
}

WebRequestTextDownloader::~WebRequestTextDownloader() {
    // An answer still on its way finds nobody to call.
    _state->alive = false;
}

void WebRequestTextDownloader::DownloadText(const std::string& url,
                                            std::function<void(const std::string&)> onFinished) {
    _state->finishAction = std::move(onFinished);
    // Counted on the calling thread, so a wait that starts right after this call cannot miss the
    // request.
    if (_inFlight) _inFlight->Begin();
    std::thread([state = _state, client = _client, answers = _answers, inFlight = _inFlight, url] {
        eng::net::HttpResponse response = client.GetText(url);
        answers->Post([state, response = std::move(response)] {
            if (!state->alive) return;
            // Copied because the callback may call DownloadText again, which replaces finishAction
            // while it is running.
            auto finish = state->finishAction;
            if (!response.ok) {
                if (state->logger)
                    state->logger->Log(std::string("[") + TAG + "]. Error. " + eng::net::CutForLog(response.error));
                if (finish) finish("");
                return;
            }
            if (finish) finish(response.body);
        });
        // Counted out once the answer waits for the main thread.
        if (inFlight) inFlight->End();
    }).detach();
}

}  // namespace zenk::game::network
