#pragma once

#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/scene/Component.h"

namespace game {

// Not built yet: the heads-up display keeps the state the modes ask for (shown, which mode, the depth
// readout) so that they can be followed; it draws nothing.
class MainGameplayScreen : public eng::Component {
    ENG_COMPONENT("MainGameplayScreen")
    bool _isShown = false;
    GameplayType _state = GameplayType::Unknown;
    int _height = 0;

public:
    void Show() { _isShown = true; }
    void ForceHide() { _isShown = false; }
    void SwitchToOverWaterState() { _state = GameplayType::OverWater; }
    void SwitchToUnderWaterState() { _state = GameplayType::UnderWater; }
    void SwitchToRoomState() { _state = GameplayType::Room; }
    void RefreshHeight(int height) { _height = height; }

    bool IsShown() const { return _isShown; }
    GameplayType State() const { return _state; }
    int Height() const { return _height; }
};

}  // namespace game
