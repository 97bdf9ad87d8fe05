/*
 * Declares the owner of the gameplay modes, through which one active mode receives the frame,
 * second, fixed and late updates. A mode can be chosen by type: the instance is looked up in the
 * list and handed to the overload that takes a pointer.
 */
#pragma once

#include <vector>

#include "Scripts/Game/Logics/Logic.h"
#include "Scripts/Misc/EntitiesCollection.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Holds the three mode logics and forwards the game loops to the active one.
class LogicSystem : public eng::Component {
    ENG_COMPONENT("LogicSystem")
    std::vector<Logic*> _logics;
    Logic* _activeLogic = nullptr;
    EntitiesCollection<Logic> _entitiesCollection;
    // Turns true after the activation hooks have run, so later than _activeLogic is set.
    bool _hasActiveLogic = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PerFrameProcess(float deltaTime);
    void PerSecondProcess();
    void FixUpdateProcess();
    void LateUpdateProcess();

    template <class T>
    T* GetLogic() {
        return _entitiesCollection.GetCachedEntity<T>(_logics);
    }
    template <class T>
    void ActivateLogic() {
        // The pointer overload ignores a null lookup result.
        ActivateLogic(GetLogic<T>());
    }
    template <class T>
    void DeactivateLogic() {
        DeactivateLogic(GetLogic<T>());
    }
    void ActivateLogic(Logic* logic);
    void DeactivateLogic(Logic* logic);
    Logic* ActiveLogic() const { return _activeLogic; }
};

}  // namespace game
