/*
 * Runs at most one gameplay mode at a time. Init prepares every mode in the list, the loop methods
 * forward to the active one and do nothing when there is none, and activation shuts the previous
 * mode down before it starts the next.
 */
#include "Scripts/Game/Logics/LogicSystem.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void LogicSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_logics", _logics);
}

void LogicSystem::Init(Game& game) {
    _entitiesCollection.Init(_logics);
    for (Logic* logic : _logics)
        if (logic) logic->OnInit(game);
}

void LogicSystem::PerFrameProcess(float deltaTime) {
    if (_activeLogic) _activeLogic->PerFrameProcess(deltaTime);
}

void LogicSystem::PerSecondProcess() {
    if (_activeLogic) _activeLogic->PerSecProcess();
}

void LogicSystem::FixUpdateProcess() {
    if (_activeLogic) _activeLogic->FixedUpdateProcess();
}

void LogicSystem::LateUpdateProcess() {
    if (_activeLogic) _activeLogic->LateUpdateProcess();
}

void LogicSystem::ActivateLogic(Logic* logic) {
    if (!logic) return;
    // Activating the running mode again would repeat its OnActivate with no OnDeactivate in
    // between.
    if (logic == _activeLogic) {
        eng::Log::Warning("Logic '" + logic->Object().Name() + "' is already active");
        return;
    }
    if (_activeLogic) {
        _activeLogic->OnDeactivate();
        if (_activeLogic->_isSubscribed) {
            _activeLogic->_isSubscribed = false;
            _activeLogic->Unsubscribe();
        }
    }
    // Set before the hooks below, so code they call already sees the new mode in ActiveLogic;
    // during the shutdown above it was still the old one.
    _activeLogic = logic;
    logic->OnActivate();
    if (!logic->_isSubscribed) {
        logic->_isSubscribed = true;
        logic->Subscribe();
    }
    _hasActiveLogic = true;
}

void LogicSystem::DeactivateLogic(Logic* logic) {
    if (!logic) return;
    // A late request to stop a mode that was already replaced is logged and leaves the current one
    // running.
    if (logic != _activeLogic) {
        eng::Log::Warning("DeactivateLogic. Wrong logic. Logic to deactivate: '" + logic->Object().Name() +
                          "'. Active logic: '" + (_activeLogic ? _activeLogic->Object().Name() : "None") +
                          "'");
        return;
    }
    logic->OnDeactivate();
    if (logic->_isSubscribed) {
        logic->_isSubscribed = false;
        logic->Unsubscribe();
    }
    _activeLogic = nullptr;
    _hasActiveLogic = false;
}

}  // namespace game
