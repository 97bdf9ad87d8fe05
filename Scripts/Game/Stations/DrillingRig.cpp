/*
 * Adds a built flag, priced upgrades and a view to Factory. Interact either opens the factory
 * window or tries to build, which uses up one rig kit, sets the flag and raises OnBuiltEvent so
 * that the view shows the rig. The game is reached only through the callbacks in
 * DrillingRigServices, which Init fills in. Loading sets the flag without the event, so
 * PostStartGame refreshes the view itself.
 */
#include "Scripts/Game/Stations/DrillingRig.h"

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/FactoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

void DrillingRigView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_visual", _visual);
    visitor.Field("_drillingRig", _drillingRig);
}

void DrillingRigView::Init(DrillingRig& rig) {
    _drillingRig = &rig;
    // _drillingRig can already be filled in through VisitFields, so it cannot tell whether the
    // handler was added. _subscribedTo does, and keeps a repeated Init from subscribing twice.
    if (_subscribedTo == &rig) return;
    _subscribedTo = &rig;
    std::weak_ptr<bool> alive = _alive;
    rig.OnBuiltEvent.Add([this, alive] {
        if (!alive.expired()) Refresh();
    });
}

void DrillingRigView::Refresh() {
    SafeSetActive(_visual, _drillingRig && _drillingRig->IsBuilt());
}

void DrillingRig::VisitFields(eng::FieldVisitor& visitor) {
    Factory::VisitFields(visitor);
    visitor.Field("_productionDatabase", _productionDatabase);
    visitor.Field("_drillingRigView", _drillingRigView);
}

bool DrillingRig::HasNextWorkshopToBuy() const {
    // The first workshop has no entry in the price list. With three costs, one workshop gives 0 <
    // 3 and a purchase is open; with four, 3 < 3 fails and the list is used up.
    return WorkshopsCount() - 1 < static_cast<int>(_productionDatabase.WorkshopsCosts().size());
}

std::vector<AmountItem> DrillingRig::GetNextWorkshopCost() const {
    const int index = WorkshopsCount() - 1;
    const auto& costs = _productionDatabase.WorkshopsCosts();
    // Both ends are checked before the cast, since a negative index would turn into a huge
    // unsigned one. An empty list means there is no price at this index.
    if (index < 0 || index >= static_cast<int>(costs.size())) return {};
    return costs[static_cast<std::size_t>(index)].Cost();
}

bool DrillingRig::HasNextSlotToBuy(const Workshop& workshop) const {
    // Only slots beyond the workshop's default ones count against the price list.
    return workshop.SlotsCount() - workshop.DefaultSlotsCount() <
           static_cast<int>(_productionDatabase.SlotsCostsInKeys().size());
}

int DrillingRig::GetNextSlotCostInKeys(const Workshop& workshop) const {
    // With 2 default slots and 3 in total the index is 1, so the second price applies. A result of
    // 0 also stands for no price left, so ask HasNextSlotToBuy first.
    const int index = workshop.SlotsCount() - workshop.DefaultSlotsCount();
    const auto& prices = _productionDatabase.SlotsCostsInKeys();
    if (index < 0 || index >= static_cast<int>(prices.size())) return 0;
    return prices[static_cast<std::size_t>(index)];
}

// Changes the stored database in place, so a database set later through SetProductionDatabase
// needs another call.
void DrillingRig::ResolveCosts(const eng::ItemRegistry& registry) {
    for (EntityCost& cost : _productionDatabase.WorkshopsCosts()) {
        for (AmountItem& entry : cost.Cost()) entry.Resolve(registry);
    }
}

void DrillingRig::BindView() {
    if (_drillingRigView) _drillingRigView->Init(*this);
}

void DrillingRig::Init(Game& game) {
    Factory::Init(game);
    ResolveCosts(GetWorld().Service<eng::ItemRegistry>());
    Player* player = game.GetPlayer();
    UISystem* ui = game.GetUI();
    // The callbacks hold plain pointers to the player and the interface, which must outlive their
    // use. Init replaces whatever SetRigServices gave before it.
    _rigServices.takeRigKit = [player] {
        PlayerInventory* inventory = player ? player->Inventory() : nullptr;
        if (!inventory) return false;
        // Only a carried kit can be used up; an equipped one would build the rig for free.
        const eng::ItemInfo kit = inventory->GetUsableItemInCarriedCollections(ItemUsableType::DrillingRig);
        if (!kit.HasItem() || kit.amount <= 0 || !kit.stack) return false;
        // Asks for a single kit even when the stack holds more, and reports success only if
        // exactly one was removed, so a failed removal does not build the rig.
        return inventory->RemoveItemFromInventory(eng::ItemInfo::FromStack(*kit.stack, 1)) == 1;
    };
    _rigServices.showNoRigKit = [ui] {
        if (ui && ui->GetShortMessagesSystem()) ui->GetShortMessagesSystem()->ShowNoDrillingRigInInventory();
    };
    _rigServices.openWindow = [ui](DrillingRig& rig) {
        FactoryWindow* window = ui && ui->GetWindowsSystem() ? ui->GetWindowsSystem()->GetFactoryWindow() : nullptr;
        if (window) window->Show(FactoryWindowMode::SingleFactory, &rig);
    };
    BindView();
}

void DrillingRig::PostStartGame() {
    Factory::PostStartGame();
    if (_drillingRigView) _drillingRigView->Refresh();
}

DJ::SaveMap DrillingRig::SaveToDictionary() const {
    DJ::SaveMap map = Factory::SaveToDictionary();
    DE::SetBool(map, "Built", _isBuilt, false);
    return map;
}

void DrillingRig::LoadFromDictionary(const DJ::SaveMap* map) {
    Factory::LoadFromDictionary(map);
    _isBuilt = DE::GetBool(map, "Built", false);
}

void DrillingRig::Interact() {
    if (_isBuilt) {
        OpenDrillingRigWindow();
        return;
    }
    TryBuild();
}

void DrillingRig::TryBuild() {
    // TryBuild can be called directly, and without this check a second call would use up another
    // kit.
    if (_isBuilt) return;
    if (!_rigServices.takeRigKit || !_rigServices.takeRigKit()) {
        if (_rigServices.showNoRigKit) _rigServices.showNoRigKit();
        return;
    }
    // The flag must be set before the event is raised, because the view's handler reads IsBuilt to
    // decide whether to show the rig.
    _isBuilt = true;
    eng::Log::Info(fmt::format("DrillingRig '{}' is built", Object().Name()));
    OnBuiltEvent.Raise();
}

void DrillingRig::OpenDrillingRigWindow() {
    if (_rigServices.openWindow) _rigServices.openWindow(*this);
}

}  // namespace game
