#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

// Runs callbacks posted from any thread on the main thread, in posting order, at its next update.
class MainThreadDispatcher : public Component {
    ENG_COMPONENT("MainThreadDispatcher")
public:
    void Post(std::function<void()> action);
    // Runs what is queued now; also called by tests that have no frame loop.
    void RunPending();

protected:
    void Update(float deltaTime) override { RunPending(); }

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _running;
};

}  // namespace eng
