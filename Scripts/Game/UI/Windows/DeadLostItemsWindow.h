#pragma once

#include <cstdint>
#include <vector>

#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Event.h"

namespace eng {
class Button;
class RectTransform;
}  // namespace eng

namespace game {

class DeadLostItemsSlotView;
class DeadLostItemsSystem;
class SimpleItemView;

// The deaths whose items wait, newest first, the items of the chosen one, and the button that gives them
// back. It always opens on the newest death.
class DeadLostItemsWindow : public BaseWindow {
    ENG_COMPONENT("DeadLostItemsWindow")
    std::vector<DeadLostItemsSlotView*> _slotViews;
    std::vector<SimpleItemView*> _itemViews;
    eng::Button* _restoreButton = nullptr;
    // The item views' parent, grown to hold them all so that it scrolls; the views lie on it in rows of
    // _itemsColumns from its top left, each the first view's size apart plus the spacing.
    eng::RectTransform* _itemsContent = nullptr;
    int _itemsColumns = 5;
    float _itemsSpacing = 12.0f;

    DeadLostItemsSystem* _deadLostItemsSystem = nullptr;
    std::int64_t _selectedDeathTime = 0;
    eng::EventHandle _lostItemsHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void OnSlotClicked(std::int64_t deathTime);
    void OnLostItemsChanged();
    void RestoreSelected();

    std::int64_t SelectedDeathTime() const { return _selectedDeathTime; }
    const std::vector<DeadLostItemsSlotView*>& SlotViews() const { return _slotViews; }
    const std::vector<SimpleItemView*>& ItemViews() const { return _itemViews; }
    eng::Button* RestoreButton() const { return _restoreButton; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;

private:
    void Refresh();
    void Select(std::int64_t deathTime);
    void ShowItems(std::int64_t deathTime);
    void LayOutItemViews(std::size_t shown);
};

}  // namespace game
