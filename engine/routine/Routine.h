#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace eng {

class Component;
struct RoutineTask;

using RoutineHandle = std::uint64_t;

// A routine spread over frames. It starts when handed to Component::StartRoutine (running at once up to its
// first wait) or when a parent routine awaits it; a parent that awaits a child resumes in the frame the
// child ends. Waits: co_await NextFrame(), WaitFrames(n), WaitSeconds(s), or another Routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come back from a free list of their size: a routine started every few seconds allocates
        // nothing once one as large has ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = other._handle;
            other._handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

    // Awaiting a child: it runs now, in the parent's task, and hands control back when it ends.
    bool await_ready() const noexcept { return Done(); }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
        _handle.promise().task = parent.promise().task;
        _handle.promise().continuation = parent;
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

enum class RoutineWait { None, Frames, Seconds };

struct RoutineTask {
    RoutineHandle id = 0;
    Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    RoutineWait wait = RoutineWait::None;
    std::int64_t resumeFrame = 0;
    double resumeTime = 0.0;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

namespace detail {
void SuspendForFrames(RoutineTask* task, std::coroutine_handle<> leaf, int frames);
void SuspendForSeconds(RoutineTask* task, std::coroutine_handle<> leaf, double seconds);
}  // namespace detail

struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self) const noexcept {
        detail::SuspendForFrames(self.promise().task, self, frames < 1 ? 1 : frames);
    }
    void await_resume() const noexcept {}
};

inline WaitFrames NextFrame() {
    return WaitFrames{1};
}

// Game-time seconds; resumes on the first later frame whose time has reached the target.
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self) const noexcept {
        detail::SuspendForSeconds(self.promise().task, self, seconds);
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
