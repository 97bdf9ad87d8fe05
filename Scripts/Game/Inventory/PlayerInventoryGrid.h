#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class ItemGridView;
struct ItemInfo;
struct ItemViewNodes;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class InventorySlotView;
class Player;
class PlayerInventory;
class UISystem;

// The view of one player grid (main or additional): the framework grid view with the cells under it, the
// last 12 of which are lockable and offer the next one for keys.
class PlayerInventoryGrid : public eng::Component {
    ENG_COMPONENT("PlayerInventoryGrid")
    bool _isAdditionalInventory = false;
    int _additionalInventoryIndex = 0;
    eng::ItemGridView* _itemShapeGrid = nullptr;
    std::vector<InventorySlotView*> _slots;
    std::vector<InventorySlotView*> _lockingSlots;
    eng::AudioClip* _unlockSound = nullptr;

    AudioSystem* _audioSystem = nullptr;
    Player* _player = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    UISystem* _uiSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Refresh();
    void PerFrameProcess();

    eng::ItemGridView* ItemShapeGrid() const { return _itemShapeGrid; }
    const std::vector<InventorySlotView*>& LockingSlots() const { return _lockingSlots; }
    int UnlockedCount() const;

private:
    void OnUnlockClicked();
    void OnItemViewDrawn(eng::ItemViewNodes& view, const eng::ItemInfo& info);
};

}  // namespace game
