/*
 * Switches between screens so that at most one is active, and forwards the ticks to that one. The
 * pointer and the flag change together: activation sets both, deactivation clears both, and the
 * tick methods rely on the flag alone before using the pointer.
 */
#include "Scripts/Game/UI/Screens/ScreensSystem.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void ScreensSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_screens", _screens);
}

void ScreensSystem::Init(Game& game) {
    _entitiesCollection.Init(_screens);
    // The list may contain empty slots, which are skipped.
    for (GameScreen* screen : _screens)
        if (screen) screen->Init(game, *this);
}

void ScreensSystem::ActivateScreen(GameScreen* screen) {
    if (!screen) return;
    // Activating the same screen twice is refused, so its activation code does not run again
    // without a deactivation in between.
    if (screen == _activeScreen) {
        eng::Log::Warning("Screen '" + screen->Object().Name() + "' is already active");
        return;
    }
    // The old screen is shut down before the new one starts, so the two are never active together.
    if (_activeScreen) _activeScreen->Deactivate();
    _activeScreen = screen;
    screen->Activate();
    _hasActiveScreen = true;
}

void ScreensSystem::DeactivateScreen(GameScreen* screen) {
    // Only the current screen can be closed, so a late request for an already replaced screen
    // leaves its successor alone.
    if (!screen || screen != _activeScreen) {
        eng::Log::Warning("DeactivateScreen. Wrong screen. Screen to deactivate: '" +
                          (screen ? screen->Object().Name() : std::string("None")) + "'. Active screen: '" +
                          (_activeScreen ? _activeScreen->Object().Name() : std::string("None")) + "'");
        return;
    }
    _activeScreen->Deactivate();
    _activeScreen = nullptr;
    _hasActiveScreen = false;
}

void ScreensSystem::PerFrameProcess(float deltaTime) {
    if (_hasActiveScreen) _activeScreen->PerFrameProcess(deltaTime);
}

void ScreensSystem::PerSecondProcess() {
    if (_hasActiveScreen) _activeScreen->PerSecondProcess();
}

void ScreensSystem::FixUpdateProcess() {
    if (_hasActiveScreen) _activeScreen->FixedUpdateProcess();
}

bool ScreensSystem::IsUsingMainGameplayScreen(GameplayType type) {
    return type == GameplayType::OverWater || type == GameplayType::UnderWater || type == GameplayType::Room;
}

}  // namespace game
