#include "engine/routine/Routine.h"

#include <array>
#include <mutex>

#include <sanitizer/asan_interface.h>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"

namespace eng {

namespace {
// The scheduler that is resuming or starting a routine right now; waits read its clock.
thread_local RoutineScheduler* g_activeScheduler = nullptr;

struct ActiveSchedulerScope {
    RoutineScheduler* previous;
    explicit ActiveSchedulerScope(RoutineScheduler* scheduler) : previous(g_activeScheduler) {
        g_activeScheduler = scheduler;
    }
    ~ActiveSchedulerScope() { g_activeScheduler = previous; }
};

// Ended routines' frames, by size in steps of 64 bytes up to 2 KiB; larger ones go to the heap each time. A
// kept frame is poisoned for the address sanitizer, so that a use after its routine ended is still caught.
constexpr std::size_t FrameStep = 64;
constexpr std::size_t FrameClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    std::mutex mutex;
    std::array<FreeFrame*, FrameClasses> heads{};
};

// Never destroyed: a routine may end while the program's statics are torn down.
FramePool& Frames() {
    static FramePool* pool = new FramePool;
    return *pool;
}

std::size_t FrameClass(std::size_t size) {
    return (size + FrameStep - 1) / FrameStep;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass == 0 || sizeClass > FrameClasses) return ::operator new(size);
    FramePool& pool = Frames();
    {
        std::lock_guard lock(pool.mutex);
        if (FreeFrame* frame = pool.heads[sizeClass - 1]) {
            ASAN_UNPOISON_MEMORY_REGION(frame + 1, sizeClass * FrameStep - sizeof(FreeFrame));
            pool.heads[sizeClass - 1] = frame->next;
            return frame;
        }
    }
    return ::operator new(sizeClass * FrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass == 0 || sizeClass > FrameClasses) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = Frames();
    std::lock_guard lock(pool.mutex);
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = pool.heads[sizeClass - 1];
    pool.heads[sizeClass - 1] = free;
    // All but the link, which the leak checker follows only through memory that is not poisoned.
    ASAN_POISON_MEMORY_REGION(free + 1, sizeClass * FrameStep - sizeof(FreeFrame));
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    auto& promise = self.promise();
    // A stopped task never hands control back to its parents.
    if (promise.task && promise.task->stopped) return std::noop_coroutine();
    if (promise.continuation) return promise.continuation;
    if (promise.task) promise.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Routine stopped by an exception: {}", e.what()));
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
    // The chain cannot go on; the scheduler drops the whole task.
    if (task) task->stopped = true;
}

namespace detail {
void SuspendForFrames(RoutineTask* task, std::coroutine_handle<> leaf, int frames) {
    if (!task) return;
    task->leaf = leaf;
    task->wait = RoutineWait::Frames;
    task->resumeFrame = g_activeScheduler ? g_activeScheduler->GetClock().FrameCount() + frames : frames;
}

void SuspendForSeconds(RoutineTask* task, std::coroutine_handle<> leaf, double seconds) {
    if (!task) return;
    task->leaf = leaf;
    task->wait = RoutineWait::Seconds;
    const Clock* clock = g_activeScheduler ? &g_activeScheduler->GetClock() : nullptr;
    task->resumeFrame = clock ? clock->FrameCount() + 1 : 1;
    task->resumeTime = (clock ? clock->Time() : 0.0) + seconds;
}
}  // namespace detail

RoutineScheduler::RoutineScheduler(const Clock& clock) : _clock(clock) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : _tasks) task->stopped = true;
    _tasks.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return 0;
    std::unique_ptr<RoutineTask> task;
    if (_spareTasks.empty()) {
        task = std::make_unique<RoutineTask>();
    } else {
        task = std::move(_spareTasks.back());
        _spareTasks.pop_back();
        *task = RoutineTask{};
    }
    task->id = ++_lastId;
    task->owner = owner;
    task->root = std::move(routine);
    task->root._handle.promise().task = task.get();
    task->leaf = task->root._handle;
    RoutineTask& ref = *task;
    const RoutineHandle id = ref.id;
    _tasks.push_back(std::move(task));
    // A routine that ends in its first step is collected inside Run: its task is gone after it.
    Run(ref);
    return id;
}

void RoutineScheduler::Run(RoutineTask& task) {
    ActiveSchedulerScope scope(this);
    task.running = true;
    task.wait = RoutineWait::None;
    std::coroutine_handle<> leaf = task.leaf;
    task.leaf = {};
    ++_resumeDepth;
    leaf.resume();
    --_resumeDepth;
    task.running = false;
    if (_resumeDepth == 0) Collect();
}

void RoutineScheduler::ResumeWaiting() {
    const std::int64_t frame = _clock.FrameCount();
    const double now = _clock.Time();
    ++_resumeDepth;
    // Tasks started during this pass have already run up to their first wait, which lies in a later frame.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask& task = *_tasks[i];
        if (task.finished || task.stopped || task.running || !task.leaf) continue;
        if (task.owner && !task.owner->CanRunRoutines()) {
            task.stopped = true;
            continue;
        }
        if (frame < task.resumeFrame) continue;
        // A small tolerance so that 30 frames of 1/60 s count as half a second.
        if (task.wait == RoutineWait::Seconds && now + 1e-9 < task.resumeTime) continue;
        Run(task);
    }
    --_resumeDepth;
    Collect();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& task : _tasks)
        if (task->id == handle) task->stopped = true;
    if (_resumeDepth == 0) Collect();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& task : _tasks)
        if (task->owner == owner) task->stopped = true;
    if (_resumeDepth == 0) Collect();
}

void RoutineScheduler::StopAllTasks() {
    for (auto& task : _tasks) task->stopped = true;
    if (_resumeDepth == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& task : _tasks)
        if (task->id == handle) return !task->finished && !task->stopped;
    return false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t count = 0;
    for (const auto& task : _tasks)
        if (!task->finished && !task->stopped) ++count;
    return count;
}

void RoutineScheduler::Collect() {
    // Frames are destroyed only here, never while one of them is executing. The tasks are kept for reuse: the
    // ended ones leave the list first, then their frames go, so a frame's end that starts or stops a routine
    // finds the list whole.
    const std::size_t firstEnded = _spareTasks.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        if ((_tasks[i]->finished || _tasks[i]->stopped) && !_tasks[i]->running) {
            _spareTasks.push_back(std::move(_tasks[i]));
            continue;
        }
        if (kept != i) _tasks[kept] = std::move(_tasks[i]);
        ++kept;
    }
    _tasks.resize(kept);
    for (std::size_t i = firstEnded; i < _spareTasks.size(); ++i) {
        Routine ended = std::move(_spareTasks[i]->root);  // its frame goes with it
    }
}

}  // namespace eng
