#pragma once

#include "Scripts/Game/Ads/IAdsService.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class AdsSystem : public eng::Component {
    ENG_COMPONENT("AdsSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);

    // The advertisement service in use; none until ads are built.
    IAdsService* GetActiveService() const { return nullptr; }
};

}  // namespace game
