#pragma once

#include "engine/scene/Component.h"

namespace game {

class Beacon;

// The scene object of one deployed beacon, made from the system's template; its interaction target opens
// the beacon window for the beacon it stands for.
class BeaconView : public eng::Component {
    ENG_COMPONENT("BeaconView")
    Beacon* _beacon = nullptr;

public:
    Beacon* GetBeacon() const { return _beacon; }
    void SetBeacon(Beacon* beacon) { _beacon = beacon; }
};

}  // namespace game
