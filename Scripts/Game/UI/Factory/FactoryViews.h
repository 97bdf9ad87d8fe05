#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Slider;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class CraftIngredientView;
class Factory;
class FactorySlotSpeedUpWindow;
class Game;
class PlayerInventory;
class ProductionSlot;
class WindowsSystem;
class Workshop;

// One production slot: counting down with its bar and a speed-up, finished with a collect button, or
// locked with its key price.
class ProductionSlotView : public eng::Component {
    ENG_COMPONENT("ProductionSlotView")
    eng::SceneObject* _workingContent = nullptr;
    eng::SceneObject* _finishedContent = nullptr;
    eng::SceneObject* _lockedContent = nullptr;
    eng::Image* _itemIcon = nullptr;
    eng::Button* _collectItemButton = nullptr;
    eng::Button* _unlockSlotButton = nullptr;
    eng::Button* _speedUpButton = nullptr;
    eng::Slider* _workingProgressBar = nullptr;
    eng::TextLabel* _leftTime = nullptr;
    eng::TextLabel* _unlockKeyCost = nullptr;
    AudioSystem* _audioSystem = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    Factory* _factory = nullptr;
    Workshop* _workshop = nullptr;
    ProductionSlot* _slot = nullptr;
    bool _initialised = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void SetContent(Factory& factory, Workshop& workshop, ProductionSlot& slot);
    void SetLockedState(Factory& factory, Workshop& workshop);
    void RefreshState();
    void RefreshProgress();

    void OnCollectClicked();
    void OnUnlockClicked();
    void OnSpeedUpClicked();

    ProductionSlot* Slot() const { return _slot; }
    Workshop* GetWorkshop() const { return _workshop; }
    bool IsLocked() const;
    eng::SceneObject* WorkingContent() const { return _workingContent; }
    eng::SceneObject* FinishedContent() const { return _finishedContent; }
    eng::SceneObject* LockedContent() const { return _lockedContent; }
    eng::Slider* ProgressBar() const { return _workingProgressBar; }
    eng::TextLabel* LeftTimeText() const { return _leftTime; }
    eng::TextLabel* UnlockKeyCostText() const { return _unlockKeyCost; }
};

// One workshop's row of slots, or, for the workshop still to buy, its item price and buy button.
class WorkshopView : public eng::Component {
    ENG_COMPONENT("WorkshopView")
    eng::SceneObject* _workingContent = nullptr;
    eng::SceneObject* _notCreatedContent = nullptr;
    eng::Button* _buyWorkshopButton = nullptr;
    std::vector<CraftIngredientView*> _priceViews;
    std::vector<ProductionSlotView*> _slotViews;
    Game* _game = nullptr;
    AudioSystem* _audioSystem = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    Factory* _factory = nullptr;
    Workshop* _workshop = nullptr;
    // The slot views that show a slot now; the rest are locked or hidden.
    int _shownSlots = 0;
    bool _initialised = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // No workshop: the one to buy.
    void SetContent(Factory& factory, Workshop* workshop);
    void RefreshSlots();
    void PerFrameProcess();
    void BuyWorkshopButtonClicked();
    // The slot view that shows `slot`, or null.
    ProductionSlotView* FindSlotView(const ProductionSlot& slot) const;

    Workshop* GetWorkshop() const { return _workshop; }
    const std::vector<ProductionSlotView*>& SlotViews() const { return _slotViews; }
    const std::vector<CraftIngredientView*>& PriceViews() const { return _priceViews; }
    eng::Button* BuyButton() const { return _buyWorkshopButton; }
    eng::SceneObject* WorkingContent() const { return _workingContent; }
    eng::SceneObject* NotCreatedContent() const { return _notCreatedContent; }
};

// A factory's workshops, following its events while it is shown.
class FactoryView : public eng::Component {
    ENG_COMPONENT("FactoryView")
    std::vector<WorkshopView*> _workshopViews;
    Game* _game = nullptr;
    Factory* _factory = nullptr;
    eng::EventHandle _workshopBought = 0;
    eng::EventHandle _slotBought = 0;
    eng::EventHandle _slotFinished = 0;
    eng::EventHandle _itemCollected = 0;
    int _shownWorkshops = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void SetContent(Factory& factory);
    void UnSetFactory();
    // No factory to show: stops following and hides every workshop.
    void Clear();
    void RefreshWorkshops();
    void PerFrameProcess();

    Factory* GetFactory() const { return _factory; }
    const std::vector<WorkshopView*>& WorkshopViews() const { return _workshopViews; }
    WorkshopView* FindWorkshopView(const Workshop& workshop) const;
};

}  // namespace game
