#pragma once

#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {

class Clock;

// Resumes waiting routines once per frame, after the frame's updates.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopAllTasks();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    void ResumeWaiting();

    const Clock& GetClock() const { return _clock; }

private:
    void Run(RoutineTask& task);
    void Collect();

    const Clock& _clock;
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    // Tasks of ended routines, handed to the next ones.
    std::vector<std::unique_ptr<RoutineTask>> _spareTasks;
    RoutineHandle _lastId = 0;
    int _resumeDepth = 0;
};

}  // namespace eng
