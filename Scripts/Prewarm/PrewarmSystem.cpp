/*
 * Holds a subtree active for a countdown: starting the game loads the timer from the configured
 * seconds, and the per-second call lowers it until it reaches 0 and switches the subtree off.
 */
#include "Scripts/Prewarm/PrewarmSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void PrewarmSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_prewarmTime", _prewarmTime);
    visitor.Field("_prewarmObjectsRoot", _prewarmObjectsRoot);
}

void PrewarmSystem::PostStartGame() {
    _prewarmTimer = _prewarmTime;
    SafeSetActive(_prewarmObjectsRoot, true);
}

void PrewarmSystem::PerSecondProcess() {
    if (_prewarmTimer <= 0) return;
    --_prewarmTimer;
    if (_prewarmTimer == 0) SafeSetActive(_prewarmObjectsRoot, false);
}

}  // namespace game
