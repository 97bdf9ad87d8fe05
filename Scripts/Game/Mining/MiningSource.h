#pragma once

#include <functional>
#include <string>

#include "Scripts/Game/Interaction/InteractableObject.h"
#include "Scripts/Game/Mining/MiningSourceState.h"

namespace eng {
class ItemDefinition;
}

namespace game {

// A resource on the sea floor: a fixed item and amount, shown until it is collected.
class MiningSource : public InteractableObject {
    ENG_COMPONENT("MiningSource")
    int _id = -1;
    MiningSourceState _state = MiningSourceState::NotCollected;
    // The item's name in the item database.
    std::string _item;
    int _itemAmount = 1;
    std::function<void(int)> _interactAction;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    int Id() const { return _id; }
    MiningSourceState State() const { return _state; }
    const std::string& ItemName() const { return _item; }
    // Null when the item database has no such item.
    const eng::ItemDefinition* Item() const;
    int ItemAmount() const { return _itemAmount; }

    InteractableUIType DefaultUIType() const override { return InteractableUIType::Mining; }
    void Interact() override;

    void Init(int id, std::function<void(int)> interactAction);
    void SetState(MiningSourceState state) { _state = state; }
    void SetItem(std::string itemName, int amount) {
        _item = std::move(itemName);
        _itemAmount = amount;
    }
};

// Placement settings for a group of sources while the scene is authored; nothing at run time.
class MiningGroupPositionRandomizer : public eng::Component {
    ENG_COMPONENT("MiningGroupPositionRandomizer")
    float _distanceRange = 1.0f;
    bool _rotateSelf = true;
    bool _alignToTerrainAfterPosition = false;
    bool _rotateChildes = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
};

}  // namespace game
