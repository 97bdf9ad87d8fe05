#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"

namespace eng {
class Collider;
}

namespace game {

class Game;
class Player;
class PlayerCharacterSystem;
class PlayerInventory;
class RadarTrackable;
class RadarView;

// While a radar is held, the diver's disk shows what lies within the radar range: collected once a second
// under water, drawn after every frame by the under-water body's radar view.
class RadarSystem : public eng::Component {
    ENG_COMPONENT("RadarSystem")
    std::vector<std::string> _trackableLayer{"Radar"};
    bool _isRadarActive = false;
    // Handles: a trackable destroyed between two collections is skipped, never read.
    std::vector<eng::ComponentHandle<RadarTrackable>> _currentTrackables;
    std::array<eng::Collider*, 50> _hitColliders{};
    Player* _player = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    RadarView* _radarView = nullptr;
    std::uint32_t _trackableMask = 0;
    eng::EventHandle _inventoryHandle = 0;
    int _lastTrackedCount = -1;

public:
    static constexpr int MaxTrackables = 50;

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostStartGame();

    bool IsRadarActive() const { return _isRadarActive; }
    const std::vector<eng::ComponentHandle<RadarTrackable>>& CurrentTrackables() const {
        return _currentTrackables;
    }
    float RadarRange() const;
    RadarView* View() const { return _radarView; }

    void OnInventoryItemsChanged() { RefreshRadarActivity(); }
    void RefreshRadarActivity();
    void TryUseRadar();
    void CollectTrackableObjects();

protected:
    void OnDestroy() override;

private:
    bool HasRadarInInventory() const;
    void ActivateRadar();
    void DeactivateRadar();
};

}  // namespace game
