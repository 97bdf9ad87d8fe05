#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace eng {

// Identifies one subscription; 0 is never handed out.
using EventHandle = std::uint64_t;

// A multicast callback owned by its publisher. Handlers added while the event is raised wait for the next
// raise; handlers removed while it is raised are not called any more, even later in the same raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler) {
        EventHandle handle = ++_lastHandle;
        _entries.push_back({handle, std::move(handler)});
        return handle;
    }

    template <class T>
    EventHandle Add(T* target, void (T::*method)(Args...)) {
        return Add([target, method](Args... args) { (target->*method)(args...); });
    }

    void Remove(EventHandle handle) {
        if (handle == 0) return;
        for (auto& entry : _entries) {
            if (entry.handle != handle) continue;
            if (_raiseDepth > 0) {
                entry.handle = 0;
                _hasRemoved = true;
                return;
            }
            break;
        }
        // Subscription order is call order, so removal keeps the others in place.
        std::erase_if(_entries, [handle](const Entry& entry) { return entry.handle == handle; });
    }

    // Removes the handle and clears it, so a view can unsubscribe unconditionally.
    void Remove(EventHandle* handle) {
        Remove(*handle);
        *handle = 0;
    }

    void Clear() {
        if (_raiseDepth > 0) {
            for (auto& entry : _entries) entry.handle = 0;
            _hasRemoved = true;
        } else {
            _entries.clear();
        }
    }

    void Raise(Args... args) {
        ++_raiseDepth;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_entries[i].handle == 0) continue;
            // A deque keeps this element in place while the handler adds subscriptions.
            _entries[i].handler(args...);
        }
        if (--_raiseDepth == 0 && _hasRemoved) {
            _hasRemoved = false;
            std::erase_if(_entries, [](const Entry& entry) { return entry.handle == 0; });
        }
    }

    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : _entries)
            if (entry.handle != 0) ++count;
        return count;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        EventHandle handle;
        Handler handler;
    };

    std::deque<Entry> _entries;
    EventHandle _lastHandle = 0;
    int _raiseDepth = 0;
    bool _hasRemoved = false;
};

}  // namespace eng
