/*
 * Draws a factory on three nested levels: FactoryView holds workshop views, a WorkshopView holds
 * slot views, and a ProductionSlotView shows one production. Content flows down through
 * SetContent, with one extra view at the end of a level for what can be bought next. Clicks go to
 * the Factory, whose events tell FactoryView which workshop or slot to redraw. Between events,
 * PerFrameProcess updates the time and progress bar of running slots. Init has to come before
 * SetContent, as it supplies the game pointer that initialises copied views.
 */
#include "Scripts/Game/UI/Factory/FactoryViews.h"

#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Production/Factory.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "Scripts/Game/UI/Windows/FactorySlotSpeedUpWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Misc/Misc.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

// Copies of the list's first view under its parent until there are `required`, each one step further along
// the list (the step between the first two views, else `step`), initialised by `init`.
template <class View, class Init>
void EnsureViewCount(std::vector<View*>& views, int required, std::string_view what, eng::Vector2 step,
                     Init init) {
    // The list only grows here; hiding surplus views is the caller's task. With no first view to
    // copy, or when a copy fails, the list stays shorter than required, so callers still have to
    // check its size.
    const int count = static_cast<int>(views.size());
    if (count >= required || views.empty() || !views.front()) return;
    eng::Log::Info(fmt::format("Error. Not enough {} views. Current count: {}. Required: {}", what, count,
                               required));
    // Refers to the view itself and not to the vector's element, so it stays valid when push_back
    // reallocates.
    View& first = *views.front();
    auto* firstRect = first.Object().template GetComponent<eng::RectTransform>();
    auto* secondRect = count >= 2 && views[1] ? views[1]->Object().template GetComponent<eng::RectTransform>()
                                              : nullptr;
    // The existing layout wins over the passed step: first views at (0, 0) and (300, 0) give a
    // step of (300, 0).
    if (firstRect && secondRect) step = secondRect->AnchoredPosition() - firstRect->AnchoredPosition();
    while (static_cast<int>(views.size()) < required) {
        View* copy = MakeViewFromTemplate(first, first.Object().Parent());
        if (!copy) return;
        // The current size is the index of the new view: with two views and a step of (320, 0),
        // the copy lands 640 to the right of the first. The push_back therefore has to come after
        // the placing.
        if (auto* rect = copy->Object().template GetComponent<eng::RectTransform>(); rect && firstRect)
            rect->SetAnchoredPosition(firstRect->AnchoredPosition() +
                                      step * static_cast<float>(views.size()));
        init(*copy);
        views.push_back(copy);
    }
}

void PlayClick(AudioSystem* audioSystem) {
    if (audioSystem) audioSystem->PlayClickSound();
}

}  // namespace

void ProductionSlotView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_workingContent", _workingContent);
    visitor.Field("_finishedContent", _finishedContent);
    visitor.Field("_lockedContent", _lockedContent);
    visitor.Field("_itemIcon", _itemIcon);
    visitor.Field("_collectItemButton", _collectItemButton);
    visitor.Field("_unlockSlotButton", _unlockSlotButton);
    visitor.Field("_speedUpButton", _speedUpButton);
    visitor.Field("_workingProgressBar", _workingProgressBar);
    visitor.Field("_leftTime", _leftTime);
    visitor.Field("_unlockKeyCost", _unlockKeyCost);
}

void ProductionSlotView::Init(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _windowsSystem = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
    // The systems are fetched on each call, but the handlers are hooked once; otherwise a repeated
    // Init would make one click collect or buy twice.
    if (_initialised) return;
    _initialised = true;
    if (_collectItemButton) _collectItemButton->ClickEvent.Add(this, &ProductionSlotView::OnCollectClicked);
    if (_unlockSlotButton) _unlockSlotButton->ClickEvent.Add(this, &ProductionSlotView::OnUnlockClicked);
    if (_speedUpButton) _speedUpButton->ClickEvent.Add(this, &ProductionSlotView::OnSpeedUpClicked);
}

void ProductionSlotView::SetContent(Factory& factory, Workshop& workshop, ProductionSlot& slot) {
    // Only addresses are kept, so the factory, workshop and slot have to stay alive and in place
    // until other content is set.
    _factory = &factory;
    _workshop = &workshop;
    _slot = &slot;
    if (_itemIcon) {
        // SetLockedState hides the icon, so a view that was locked before has to show it again.
        SafeSetActive(&_itemIcon->Object(), true);
        _itemIcon->SetSprite(slot.OutputItem() ? std::string(ItemsHelper::GetItemIcon(*slot.OutputItem()))
                                               : std::string());
    }
    RefreshState();
}

void ProductionSlotView::SetLockedState(Factory& factory, Workshop& workshop) {
    _factory = &factory;
    _workshop = &workshop;
    // Without a slot, collecting, speeding up and refreshing do nothing on a locked view;
    // unlocking needs only the factory and the workshop.
    _slot = nullptr;
    if (_unlockKeyCost) _unlockKeyCost->SetText(std::to_string(factory.GetNextSlotCostInKeys(workshop)));
    SafeSetActive(_workingContent, false);
    SafeSetActive(_finishedContent, false);
    SafeSetActive(_lockedContent, true);
    if (_itemIcon) SafeSetActive(&_itemIcon->Object(), false);
}

bool ProductionSlotView::IsLocked() const {
    return _lockedContent && _lockedContent->ActiveSelf();
}

void ProductionSlotView::RefreshState() {
    // A locked view has no slot, and returning here keeps its locked content visible.
    if (!_slot) return;
    SafeSetActive(_workingContent, _slot->State() == ProductionSlotState::Working);
    SafeSetActive(_finishedContent, _slot->State() == ProductionSlotState::Finished);
    SafeSetActive(_lockedContent, false);
    RefreshProgress();
}

void ProductionSlotView::RefreshProgress() {
    if (!_slot || _slot->State() != ProductionSlotState::Working) return;
    const int left = _slot->LeftTime();
    if (_leftTime) _leftTime->SetText(Misc::SecondsToStringShortFull(left));
    // Against the base time, so a production shortened by the diver's skill starts part-filled.
    if (_workingProgressBar && _slot->ProductionTime() > 0) {
        // The bar fills as the time runs out: 30 of 120 seconds left gives 1 - 0.25 = 0.75. The
        // check above keeps a zero production time out of the division, and the setter leaves the
        // slider's change listeners uncalled, since this is no user input.
        _workingProgressBar->SetValueWithoutNotify(
            1.0f - static_cast<float>(left) / static_cast<float>(_slot->ProductionTime()));
    }
}

void ProductionSlotView::OnCollectClicked() {
    if (!_factory || !_workshop || !_slot) return;
    _factory->CollectItemFromSlot(*_workshop, *_slot);
    // Needed here because FactoryView's handler for ItemCollectedEvent redraws the price of the
    // workshop on offer, not the slot that was emptied.
    RefreshState();
    PlayClick(_audioSystem);
}

void ProductionSlotView::OnUnlockClicked() {
    if (!_factory || !_workshop) return;
    // Redrawing is left to FactoryView's SlotBoughtEvent handler: its RefreshSlots can turn this
    // locked view into a real slot and put a new locked one after it.
    _factory->BuySlot(*_workshop);
    PlayClick(_audioSystem);
}

void ProductionSlotView::OnSpeedUpClicked() {
    if (!_factory || !_workshop || !_slot) return;
    // The click only opens the window for this slot and changes nothing itself; the sound plays
    // even when there is no window.
    if (FactorySlotSpeedUpWindow* window = _windowsSystem ? _windowsSystem->GetFactorySlotSpeedUpWindow() : nullptr)
        window->Show(*_factory, *_workshop, *_slot);
    PlayClick(_audioSystem);
}

void WorkshopView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_workingContent", _workingContent);
    visitor.Field("_notCreatedContent", _notCreatedContent);
    visitor.Field("_buyWorkshopButton", _buyWorkshopButton);
    visitor.Field("_priceViews", _priceViews);
    visitor.Field("_slotViews", _slotViews);
}

void WorkshopView::Init(Game& game) {
    _game = &game;
    _audioSystem = game.GetAudioSystem();
    _playerInventory = game.GetPlayer() ? game.GetPlayer()->Inventory() : nullptr;
    // Stands before the guard so that a repeated Init reaches the slot views too; they have their
    // own guard against hooking their buttons twice.
    for (ProductionSlotView* view : _slotViews)
        if (view) view->Init(game);
    if (_initialised) return;
    _initialised = true;
    for (CraftIngredientView* view : _priceViews)
        if (view) view->Init(game, nullptr);
    if (_buyWorkshopButton) _buyWorkshopButton->ClickEvent.Add(this, &WorkshopView::BuyWorkshopButtonClicked);
}

void WorkshopView::SetContent(Factory& factory, Workshop* workshop) {
    _factory = &factory;
    _workshop = workshop;
    // A null workshop stands for the one that can be bought next, so the view swaps its slots for
    // a price and a buy button.
    SafeSetActive(_workingContent, workshop != nullptr);
    SafeSetActive(_notCreatedContent, workshop == nullptr);
    if (workshop) {
        RefreshSlots();
        return;
    }
    // Keeps FindSlotView from matching slot views left over from a workshop shown here earlier.
    _shownSlots = 0;
    const std::vector<AmountItem> cost = factory.GetNextWorkshopCost();
    // The factory judges the whole cost, including items for which there is no price view; the
    // views below count the inventory separately.
    if (_buyWorkshopButton) _buyWorkshopButton->SetInteractable(factory.IsEnoughItems(cost));
    ShowIngredientViews(_priceViews, cost, [this](const eng::ItemDefinition& item) {
        return _playerInventory ? _playerInventory->GetItemAmount(item) : 0;
    });
    if (cost.size() > _priceViews.size()) {
        eng::Log::Error(fmt::format("WorkshopView. {} price views for a cost of {} items", _priceViews.size(),
                                    cost.size()));
    }
}

void WorkshopView::RefreshSlots() {
    if (!_factory || !_workshop) return;
    const int slots = _workshop->SlotsCount();
    const bool locked = _factory->HasNextSlotToBuy(*_workshop);
    // With 3 slots and another for sale, 4 views are required: indexes 0 to 2 show slots and index
    // 3 is the locked one.
    const int required = slots + (locked ? 1 : 0);
    Game* game = _game;
    EnsureViewCount(_slotViews, required, "slot", eng::Vector2(320.0f, 0.0f), [game](ProductionSlotView& view) {
        if (game) view.Init(*game);
    });
    // The locked view is not counted. Views past the required number are merely hidden and keep
    // their old slot pointer, so PerFrameProcess and FindSlotView must stop at this count.
    _shownSlots = slots;
    for (int i = 0; i < static_cast<int>(_slotViews.size()); ++i) {
        ProductionSlotView* view = _slotViews[static_cast<std::size_t>(i)];
        if (!view) continue;
        SafeSetActive(&view->Object(), i < required);
        if (i < slots)
            view->SetContent(*_factory, *_workshop, _workshop->Slot(i));
        else if (i == slots && locked)
            view->SetLockedState(*_factory, *_workshop);
    }
}

void WorkshopView::PerFrameProcess() {
    if (!_workshop) return;
    // Both limits are needed, because there can be fewer views than slots when no copy could be
    // made.
    for (int i = 0; i < _shownSlots && i < static_cast<int>(_slotViews.size()); ++i) {
        ProductionSlotView* view = _slotViews[static_cast<std::size_t>(i)];
        if (view && view->Slot() && view->Slot()->State() == ProductionSlotState::Working) view->RefreshProgress();
    }
}

ProductionSlotView* WorkshopView::FindSlotView(const ProductionSlot& slot) const {
    for (int i = 0; i < _shownSlots && i < static_cast<int>(_slotViews.size()); ++i) {
        ProductionSlotView* view = _slotViews[static_cast<std::size_t>(i)];
        // Slots are compared by address, so the caller has to pass the very object that SetContent
        // received.
        if (view && view->Slot() == &slot) return view;
    }
    return nullptr;
}

void WorkshopView::BuyWorkshopButtonClicked() {
    // The rows are rebuilt by FactoryView's WorkshopBoughtEvent handler, since a purchase can turn
    // this view into a workshop and add another offer below it.
    if (_factory) _factory->BuyWorkshop();
    PlayClick(_audioSystem);
}

void FactoryView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_workshopViews", _workshopViews);
}

void FactoryView::Init(Game& game) {
    _game = &game;
    for (WorkshopView* view : _workshopViews)
        if (view) view->Init(game);
}

void FactoryView::SetContent(Factory& factory) {
    // Removes the handlers from the former factory first, so it no longer redraws these views and
    // setting the same factory again does not double them.
    UnSetFactory();
    _factory = &factory;
    // The handlers capture this view, so UnSetFactory has to remove them before the view goes
    // away.
    _workshopBought = factory.WorkshopBoughtEvent.Add([this] { RefreshWorkshops(); });
    _slotBought = factory.SlotBoughtEvent.Add([this](Workshop& workshop) {
        if (WorkshopView* view = FindWorkshopView(workshop)) view->RefreshSlots();
    });
    _slotFinished = factory.SlotFinishedEvent.Add([this](Workshop& workshop, ProductionSlot& slot) {
        WorkshopView* view = FindWorkshopView(workshop);
        // A slot with no view on screen is skipped; its state is read when a view is next given
        // that slot.
        if (ProductionSlotView* slotView = view ? view->FindSlotView(slot) : nullptr) slotView->RefreshState();
    });
    // What the diver holds changed: the price of the workshop to buy shows the new amounts.
    _itemCollected = factory.ItemCollectedEvent.Add([this](Workshop&, ProductionSlot&) {
        if (!_factory) return;
        // Indexes from the workshop count up to _shownWorkshops belong to the offer: with 2
        // workshops and one for sale, only index 2 is visited. Calling SetContent with null again
        // recounts the price and the buy button.
        for (int i = _factory->WorkshopsCount(); i < _shownWorkshops; ++i) {
            WorkshopView* view = _workshopViews[static_cast<std::size_t>(i)];
            if (view) view->SetContent(*_factory, nullptr);
        }
    });
    RefreshWorkshops();
}

void FactoryView::Clear() {
    // UnSetFactory only cuts the link to the factory and leaves the views on screen, so they are
    // hidden separately below.
    UnSetFactory();
    _shownWorkshops = 0;
    for (WorkshopView* view : _workshopViews)
        if (view) SafeSetActive(&view->Object(), false);
}

void FactoryView::UnSetFactory() {
    if (!_factory) return;
    _factory->WorkshopBoughtEvent.Remove(&_workshopBought);
    _factory->SlotBoughtEvent.Remove(&_slotBought);
    _factory->SlotFinishedEvent.Remove(&_slotFinished);
    _factory->ItemCollectedEvent.Remove(&_itemCollected);
    // Cleared last, because the handles can be removed only through this pointer; null then also
    // means that no handlers are registered.
    _factory = nullptr;
}

void FactoryView::RefreshWorkshops() {
    if (!_factory) return;
    const int workshops = _factory->WorkshopsCount();
    const bool toBuy = _factory->HasNextWorkshopToBuy();
    const int required = workshops + (toBuy ? 1 : 0);
    Game* game = _game;
    // The default step runs along y, so workshops form a column, while the slots inside them form
    // a row.
    EnsureViewCount(_workshopViews, required, "workshop", eng::Vector2(0.0f, -200.0f),
                    [game](WorkshopView& view) {
                        if (game) view.Init(*game);
                    });
    _shownWorkshops = required;
    for (int i = 0; i < static_cast<int>(_workshopViews.size()); ++i) {
        WorkshopView* view = _workshopViews[static_cast<std::size_t>(i)];
        if (!view) continue;
        SafeSetActive(&view->Object(), i < required);
        if (i < workshops)
            view->SetContent(*_factory, &_factory->GetWorkshop(i));
        else if (i == workshops && toBuy)
            view->SetContent(*_factory, nullptr);
    }
    // If copies failed, the required number exceeds the list. The ItemCollectedEvent handler
    // indexes up to this count without checking the size, so it has to be cut down here.
    if (_shownWorkshops > static_cast<int>(_workshopViews.size()))
        _shownWorkshops = static_cast<int>(_workshopViews.size());
}

void FactoryView::PerFrameProcess() {
    if (!_factory) return;
    // Owned workshops take the first indexes, so the offer at the end is left out; it has no
    // running slots to update.
    for (int i = 0; i < _factory->WorkshopsCount() && i < static_cast<int>(_workshopViews.size()); ++i) {
        if (WorkshopView* view = _workshopViews[static_cast<std::size_t>(i)]) view->PerFrameProcess();
    }
}

WorkshopView* FactoryView::FindWorkshopView(const Workshop& workshop) const {
    if (!_factory) return nullptr;
    for (int i = 0; i < _factory->WorkshopsCount() && i < static_cast<int>(_workshopViews.size()); ++i) {
        WorkshopView* view = _workshopViews[static_cast<std::size_t>(i)];
        // Compared by address; a view showing an offer holds a null workshop and so cannot match.
        if (view && view->GetWorkshop() == &workshop) return view;
    }
    return nullptr;
}

}  // namespace game
