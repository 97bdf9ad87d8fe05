#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Game time as the frame driver hands it out: the headless driver advances it by a fixed dt and never
// reads the wall clock, so runs repeat exactly.
class Clock {
public:
    double Time() const { return _time; }
    float DeltaTime() const { return _deltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    std::int64_t FrameCount() const { return _frameCount; }
    // Real seconds since the process started, for things that measure wall time (none in gameplay).
    double RealtimeSinceStartup() const;

    void SetFixedDeltaTime(float value) { _fixedDeltaTime = value; }
    // Frame k (from 1) is the k-th call; between frames the count names the frame that last ran.
    void BeginFrame(float deltaTime) {
        _deltaTime = deltaTime;
        _time += deltaTime;
        ++_frameCount;
    }

private:
    double _time = 0.0;
    float _deltaTime = 0.0f;
    float _fixedDeltaTime = 0.02f;
    std::int64_t _frameCount = 0;
};

// Seconds since the unix epoch, from the system clock.
std::int64_t UnixTimeSeconds();
// The current local date and time as "MM/dd/yyyy HH:mm:ss", the invariant form.
std::string LocalDateTimeText();

}  // namespace eng
