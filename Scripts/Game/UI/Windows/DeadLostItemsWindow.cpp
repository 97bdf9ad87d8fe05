/*
 * Lists the player's deaths that still have lost items, shows the items of the selected one and
 * restores them on request. Refresh collects the death times, newest first, fills the slot views
 * and selects the newest; Select marks the slot and passes its time to ShowItems, which fills and
 * lays out the item grid. The death time is the key that ties a slot, its items and the restore
 * together. A change in the lost items refreshes everything, or closes the window when no active
 * slot is left.
 */
#include "Scripts/Game/UI/Windows/DeadLostItemsWindow.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/UI/DeadLostItems/DeadLostItemsViews.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemStack.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

void DeadLostItemsWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_slotViews", _slotViews);
    visitor.Field("_itemViews", _itemViews);
    visitor.Field("_restoreButton", _restoreButton);
    visitor.Field("_itemsContent", _itemsContent);
    visitor.Field("_itemsColumns", _itemsColumns);
    visitor.Field("_itemsSpacing", _itemsSpacing);
}

void DeadLostItemsWindow::OnInit(Game& game) {
    _deadLostItemsSystem = game.GetDeadLostItemsSystem();
    // Unset entries are dropped once here, so the loops below can use the views without null
    // checks.
    std::erase(_slotViews, nullptr);
    std::erase(_itemViews, nullptr);
    for (DeadLostItemsSlotView* view : _slotViews)
        view->Init(_deadLostItemsSystem, [this](std::int64_t deathTime) { OnSlotClicked(deathTime); });
    if (_restoreButton) _restoreButton->ClickEvent.Add(this, &DeadLostItemsWindow::RestoreSelected);
}

void DeadLostItemsWindow::OnShow() {
    Refresh();
}

void DeadLostItemsWindow::OnSubscribe() {
    if (_deadLostItemsSystem)
        _lostItemsHandle = _deadLostItemsSystem->LostItemsChangedEvent.Add(this, &DeadLostItemsWindow::OnLostItemsChanged);
}

void DeadLostItemsWindow::OnUnsubscribe() {
    if (_deadLostItemsSystem) _deadLostItemsSystem->LostItemsChangedEvent.Remove(&_lostItemsHandle);
}

void DeadLostItemsWindow::OnLostItemsChanged() {
    // Checked before Refresh, which would log an error for an empty list; running out of slots is
    // a normal end after a restore.
    if (!_deadLostItemsSystem || _deadLostItemsSystem->GetActiveSlotsCount() <= 0) {
        CloseButtonClicked();
        return;
    }
    Refresh();
}

void DeadLostItemsWindow::Refresh() {
    std::vector<std::int64_t> times;
    if (_deadLostItemsSystem) {
        // Entries past the last slot (a save from a game with more slots) have no items behind them.
        const auto all = _deadLostItemsSystem->DeathTimes();
        const std::size_t slots = std::min<std::size_t>(all.size(), _deadLostItemsSystem->SlotsCount());
        // A time of zero or less marks a slot without a death and is skipped: 0, 500, 0, 900
        // leaves 500 and 900.
        for (std::size_t i = 0; i < slots; ++i)
            if (all[i] > 0) times.push_back(all[i]);
    }
    // Newest first, so that when there are more deaths than views it is the oldest that drop out.
    std::sort(times.begin(), times.end(), std::greater<>());
    if (times.empty()) {
        eng::Log::Error("No slots");
        CloseButtonClicked();
        return;
    }
    if (times.size() > _slotViews.size())
        eng::Log::Error(fmt::format("DeadLostItemsWindow. {} slot views for {} deaths; the oldest are not listed",
                                    _slotViews.size(), times.size()));
    for (std::size_t i = 0; i < _slotViews.size(); ++i) {
        const bool shown = i < times.size();
        SafeSetActive(&_slotViews[i]->Object(), shown);
        // Numbers start at 1 for the newest death: times 900 and 500 become slots 1 and 2.
        if (shown) _slotViews[i]->Refresh(static_cast<int>(i) + 1, times[i]);
    }
    // Each refresh goes back to the newest death, whatever was selected before, since that one may
    // just have been restored.
    Select(times.front());
}

void DeadLostItemsWindow::Select(std::int64_t deathTime) {
    _selectedDeathTime = deathTime;
    // A hidden view can still hold a death time from an earlier refresh, so it must also be active
    // to be marked. Refresh sets the active states before it calls Select.
    for (DeadLostItemsSlotView* view : _slotViews)
        view->SetSelectedState(view->Object().ActiveSelf() && view->DeathTime() == deathTime);
    ShowItems(deathTime);
}

void DeadLostItemsWindow::OnSlotClicked(std::int64_t deathTime) {
    Select(deathTime);
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void DeadLostItemsWindow::ShowItems(std::int64_t deathTime) {
    const eng::ItemCollection* collection =
        _deadLostItemsSystem ? _deadLostItemsSystem->GetItemsCollection(deathTime) : nullptr;
    const std::size_t count = collection ? collection->Stacks().size() : 0;
    if (_itemViews.empty()) {
        if (count > 0) eng::Log::Error("DeadLostItemsWindow. No item view to show the items with");
        return;
    }
    // More stacks than views: copies of the first view beside it.
    eng::SceneObject* parent = _itemViews.front()->Object().Parent();
    // Copies stay in the list and are reused by later selections, so the number of views only
    // grows. If a copy cannot be made, the loop stops and the stacks beyond the last view are not
    // shown.
    while (_itemViews.size() < count)
        if (SimpleItemView* copy = MakeViewFromTemplate(*_itemViews.front(), parent))
            _itemViews.push_back(copy);
        else
            break;
    for (std::size_t i = 0; i < _itemViews.size(); ++i) {
        const bool shown = i < count;
        SafeSetActive(&_itemViews[i]->Object(), shown);
        // Hidden views are refreshed with null so they keep no item from an earlier selection. The
        // collection is read only for shown views, where a count above zero proves it is not null.
        _itemViews[i]->Refresh(shown ? collection->Stacks()[i]->Item() : nullptr);
    }
    LayOutItemViews(count);
}

// Places the views in a grid that starts from the first view's own position and size. That view is
// column 0, row 0 and so lands where it already was, which keeps repeated calls from shifting the
// grid.
void DeadLostItemsWindow::LayOutItemViews(std::size_t shown) {
    if (!_itemsContent || _itemViews.empty()) return;
    auto* first = _itemViews.front()->Object().GetComponent<eng::RectTransform>();
    if (!first) return;
    const eng::Vector2 size = first->SizeDelta();
    const eng::Vector2 start = first->AnchoredPosition();
    // At least one column, since the count is used as a divisor below.
    const int columns = std::max(1, _itemsColumns);
    for (std::size_t i = 0; i < _itemViews.size(); ++i) {
        auto* rect = _itemViews[i]->Object().GetComponent<eng::RectTransform>();
        if (!rect) continue;
        // With 3 columns, index 4 goes to column 1, row 1. Hidden views are placed too, so they
        // are in position when needed.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Rows go down by lowering y, as y grows upwards in these coordinates.
        rect->SetAnchoredPosition(
            {start.x + column * (size.x + _itemsSpacing), start.y - row * (size.y + _itemsSpacing)});
    }
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and 0 items give 0.
    const int rows = static_cast<int>((shown + columns - 1) / columns);
    eng::Vector2 contentSize = _itemsContent->SizeDelta();
    // The first view's distance from the top is kept below the last row too.
    contentSize.y = rows > 0 ? -2.0f * start.y + rows * size.y + (rows - 1) * _itemsSpacing : 0.0f;
    _itemsContent->SetSizeDelta(contentSize);
}

void DeadLostItemsWindow::RestoreSelected() {
    if (!_deadLostItemsSystem) return;
    // The target is set first because RestoreLostItems takes no argument to say which death is
    // meant.
    _deadLostItemsSystem->SetTargetDeathTimeToRestore(_selectedDeathTime);
    _deadLostItemsSystem->RestoreLostItems();
    // The last slot's restore closed the window, with the close button's sound.
    if (IsShowing() && _audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
