/*
 * Declares the room mode, which needs just the player, the quality settings and the sky.
 */
#pragma once

#include "Scripts/Game/Logics/Logic.h"
#include "engine/core/Event.h"

namespace game {

class Player;
class QualitySystem;
class SkySystem;

// Inside the home room: oxygen refills.
class RoomLogic : public Logic {
    ENG_COMPONENT("RoomLogic")
    Player* _player = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    SkySystem* _skySystem = nullptr;
    // Identifies the general quality callback from OnActivate until OnDeactivate removes it.
    eng::EventHandle _qualityHandle = 0;

public:
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void PerFrameProcess(float deltaTime) override;
};

}  // namespace game
