#include "engine/runtime/MainThreadDispatcher.h"

namespace eng {

void MainThreadDispatcher::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(action));
}

void MainThreadDispatcher::RunPending() {
    {
        std::lock_guard lock(_mutex);
        if (_queue.empty()) return;
        _running.swap(_queue);
    }
    // Callbacks may post again; those run at the next update.
    for (auto& action : _running) action();
    _running.clear();
}

}  // namespace eng
