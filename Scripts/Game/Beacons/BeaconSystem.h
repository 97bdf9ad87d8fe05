#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Collider;
class ItemDefinition;
}  // namespace eng

namespace game {

class Beacon;
class BeaconView;
class Game;

// The beacons the player dropped in the sea: deployed from the inventory ahead of the camera, each with a
// screen-edge pointer in its chosen icon, picked up again through the beacon window, kept in section "BE".
class BeaconSystem : public eng::Component {
    ENG_COMPONENT("BeaconSystem")
    // The item given back when a beacon is picked up (its name in the item database).
    std::string _beaconItemDefinition = "Beacon";
    BeaconView* _beaconViewTemplate = nullptr;
    float _beaconDeployDistance = 10.0f;
    float _beaconRadius = 2.0f;
    std::vector<std::string> _beaconObstaclesLayerMask{"Default"};
    // The selectable icons, as sprite names.
    std::vector<std::string> _icons;
    std::vector<std::unique_ptr<Beacon>> _beacons;
    Game* _game = nullptr;
    std::uint32_t _obstaclesMask = 0;
    int _viewSerial = 0;

public:
    BeaconSystem();
    ~BeaconSystem() override;
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostStartGame();

    const std::vector<std::string>& Icons() const { return _icons; }
    const std::vector<std::unique_ptr<Beacon>>& Beacons() const { return _beacons; }
    float BeaconRadius() const { return _beaconRadius; }
    float BeaconDeployDistance() const { return _beaconDeployDistance; }

    bool TryDeployBeacon();
    bool TryUndeployBeacon(Beacon& beacon);
    void ChangeBeaconIcon(Beacon& beacon, int newIconIndex);
    // The sprite at the index; empty, with an error line, outside the icons.
    std::string GetIcon(int iconIndex) const;
    Beacon& AddBeacon();

    // Where a beacon dropped at `point` comes to rest: below the surface by the radius, above the floor by
    // the radius, the floor winning when both cannot hold.
    static float ClampDeployHeight(float y, float terrainHeight, float surfaceHeight, float radius);

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

private:
    bool HasObstacles(eng::Vector3 center) const;
    void ShowNoBeaconInInventory() const;
};

}  // namespace game
