/*
 * Advances the clock, then takes the world through one frame in a fixed order. Quit requests are
 * checked last, so the frame that makes one still completes; later frames do nothing.
 */
#include "engine/runtime/FrameDriver.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace eng {

FrameDriver::FrameDriver(World& world) : _world(world), _settings(world.Service<ApplicationSettings>()) {}

void FrameDriver::Frame(float deltaTime) {
    if (_quitRequested) return;
    Clock& clock = _world.GetClock();
    clock.BeginFrame(deltaTime);
    _world.FrameBeganEvent.Raise();

    _world.RunStarts();
    _fixedAccumulator += std::min(deltaTime, kMaximumDeltaTime);
    const double step = clock.FixedDeltaTime();
    // From empty, a 0.05 s frame with a 0.02 s step runs two steps and carries 0.01 s over.
    while (step > 0.0 && _fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        _world.RunFixedUpdate();
        _world.FixedStepEndedEvent.Raise();
    }
    _world.RunUpdate(deltaTime);
    _world.RunRoutines();
    _world.RunLateUpdate(deltaTime);
    _world.EndOfFrame();
    if (_quitPending || _settings.IsQuitRequested()) Quit();
}

void FrameDriver::SetApplicationPaused(bool paused) {
    if (_applicationPaused == paused || _quitRequested) return;
    _applicationPaused = paused;
    _world.ApplicationPause(paused);
}

void FrameDriver::Quit() {
    if (_quitRequested) return;
    // Set first, so a Quit called from the notice returns at once.
    _quitRequested = true;
    _world.ApplicationQuit();
}

}  // namespace eng
