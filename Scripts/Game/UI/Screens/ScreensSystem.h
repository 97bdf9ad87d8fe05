#pragma once

#include <vector>

#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "Scripts/Game/UI/Screens/GameScreen.h"
#include "Scripts/Misc/EntitiesCollection.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// The fixed list of screens and the one active screen (or none); loop ticks reach only the active one.
class ScreensSystem : public eng::Component {
    ENG_COMPONENT("ScreensSystem")
    std::vector<GameScreen*> _screens;
    GameScreen* _activeScreen = nullptr;
    EntitiesCollection<GameScreen> _entitiesCollection;
    bool _hasActiveScreen = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    GameScreen* ActiveScreen() const { return _activeScreen; }

    void Init(Game& game);
    template <class T>
    T* GetScreen() {
        return _entitiesCollection.GetCachedEntity<T>(_screens);
    }
    void ActivateScreen(GameScreen* screen);
    void DeactivateScreen(GameScreen* screen);
    void PerFrameProcess(float deltaTime);
    void PerSecondProcess();
    void FixUpdateProcess();

    static bool IsUsingMainGameplayScreen(GameplayType type);
};

}  // namespace game
