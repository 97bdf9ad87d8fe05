#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Image;
class ItemDefinition;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace eng {
class ItemDefinition;
}

namespace game {

class FullItemDescription;

// Presents what was just received: an item from an upgrade or an offer, or keys for a rewarded video.
class ItemRewardWindow : public BaseWindow {
    ENG_COMPONENT("ItemRewardWindow")
    eng::Image* _itemIcon = nullptr;
    eng::TextLabel* _itemAmount = nullptr;
    FullItemDescription* _itemDescription = nullptr;
    // Keys are no item: their reward shows the key icon and its own caption instead of a description.
    eng::SceneObject* _keysRewardRoot = nullptr;
    std::string _keysIcon = "KeyIcon";
    const eng::ItemDefinition* _itemDefinition = nullptr;
    int _amount = 0;
    bool _isKeys = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(const eng::ItemDefinition& itemDefinition, int amount);
    void ShowKeys(int amount);

    const eng::ItemDefinition* ItemDefinition() const { return _itemDefinition; }
    int Amount() const { return _amount; }
    bool IsKeys() const { return _isKeys; }

protected:
    void OnInit(Game& game) override {}
    void OnShow() override;
};

}  // namespace game
