#pragma once

#include <cstdint>

namespace eng {

class World;

// Runs one engine frame at a time: fixed steps for the time that passed, starts, updates, routines,
// after-frame updates, then end-of-frame destruction. Both the headless and the desktop driver use it.
class FrameDriver {
public:
    explicit FrameDriver(World& world);

    void Frame(float deltaTime);

    // The application was sent to the background (true) or came back (false).
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return _applicationPaused; }
    // Sends the quit notice once; the caller ends its loop when QuitRequested.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }
    // A game asks to quit (as a menu would); the driver notifies at the end of the frame.
    void RequestQuit() { _quitPending = true; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Frames longer than this count as this long for the fixed steps, so a hitch cannot spiral.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

private:
    World& _world;
    double _fixedAccumulator = 0.0;
    bool _applicationPaused = false;
    bool _quitRequested = false;
    bool _quitPending = false;
    int _targetFrameRate = 60;
};

}  // namespace eng
