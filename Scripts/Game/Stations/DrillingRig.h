#pragma once

#include <functional>
#include <memory>

#include "Scripts/Game/Production/Factory.h"
#include "Scripts/Game/Production/ProductionDatabase.h"
#include "engine/core/Event.h"

namespace eng {
class SceneObject;
}

namespace game {

class DrillingRig;

// The rig's look in the world: the built rig shows only once it is built.
class DrillingRigView : public eng::Component {
    ENG_COMPONENT("DrillingRigView")
    eng::SceneObject* _visual = nullptr;
    DrillingRig* _drillingRig = nullptr;
    // The rig and its view may go in either order when the scene ends: the handler checks this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    const DrillingRig* _subscribedTo = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(DrillingRig& rig);
    void Refresh();
    DrillingRig* GetDrillingRig() const { return _drillingRig; }
    eng::SceneObject* Visual() const { return _visual; }
    void SetVisual(eng::SceneObject* visual) { _visual = visual; }
};

// What building and opening a rig need from the player and the interface; Init points them at the game.
struct DrillingRigServices {
    // Takes one rig kit from the carried collections; false when there was none to take.
    std::function<bool()> takeRigKit;
    std::function<void()> showNoRigKit;
    std::function<void(DrillingRig&)> openWindow;
};

// A factory at a deposit: unbuilt until the player brings a rig kit, then it produces its item.
class DrillingRig : public Factory {
    ENG_COMPONENT("DrillingRig")
    ProductionDatabase _productionDatabase;
    DrillingRigView* _drillingRigView = nullptr;
    bool _isBuilt = false;
    DrillingRigServices _rigServices;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    bool IsWorking() const override { return _isBuilt; }
    bool HasNextWorkshopToBuy() const override;
    std::vector<AmountItem> GetNextWorkshopCost() const override;
    bool HasNextSlotToBuy(const Workshop& workshop) const override;
    int GetNextSlotCostInKeys(const Workshop& workshop) const override;
    void Init(Game& game) override;
    void PostStartGame() override;
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const override;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) override;

    void Interact();
    void TryBuild();
    void OpenDrillingRigWindow();

    bool IsBuilt() const { return _isBuilt; }
    DrillingRigView* GetDrillingRigView() const { return _drillingRigView; }
    const ProductionDatabase& GetProductionDatabase() const { return _productionDatabase; }

    // For tools and tests.
    void SetProductionDatabase(ProductionDatabase database) { _productionDatabase = std::move(database); }
    void SetView(DrillingRigView* view) { _drillingRigView = view; }
    void SetRigServices(DrillingRigServices services) { _rigServices = std::move(services); }
    // Resolves the database's item names; Init does it against the world's items.
    void ResolveCosts(const eng::ItemRegistry& registry);
    void BindView();

    eng::Event<> OnBuiltEvent;
};

}  // namespace game
