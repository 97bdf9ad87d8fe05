#pragma once

#include <cstdint>

namespace eng {

class World;

// Application-wide settings the game changes while it runs. A world service, so a system sets them without
// a pointer to the driver; the driver reads them every frame.
class ApplicationSettings {
public:
    static constexpr int DefaultTargetFrameRate = 60;
    // The frame time of a run without a wall clock (headless runs, scenarios, tests): one frame at that rate.
    static constexpr double FixedFrameTime = 1.0 / DefaultTargetFrameRate;

    explicit ApplicationSettings(World&) {}

    // Frames per second the driver paces to; 0 or less leaves the pace to the platform.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // The game asks to quit, as a menu would; the driver sends the quit notice at the end of the frame.
    void RequestQuit() { _isQuitRequested = true; }
    bool IsQuitRequested() const { return _isQuitRequested; }

private:
    int _targetFrameRate = DefaultTargetFrameRate;
    bool _isQuitRequested = false;
};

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

    // The world's ApplicationSettings, so what the game sets is what the driver paces to.
    int TargetFrameRate() const { return _settings.TargetFrameRate(); }
    void SetTargetFrameRate(int fps) { _settings.SetTargetFrameRate(fps); }

    // Frames longer than this count as this long for the fixed steps, so a hitch cannot spiral.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

private:
    World& _world;
    ApplicationSettings& _settings;
    double _fixedAccumulator = 0.0;
    bool _applicationPaused = false;
    bool _quitRequested = false;
    bool _quitPending = false;
};

}  // namespace eng
