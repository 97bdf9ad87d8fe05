#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class SceneObject;
}  // namespace eng

namespace game {

class FullItemDescription;
class Game;

// The upgrade tab. Item upgrades are not built yet, so nothing can be upgraded: the tab shows its no-items
// caption, hides its upgrade contents and clears its descriptions, and says once in the log why.
class UpgradeWidget : public eng::Component {
    ENG_COMPONENT("UpgradeWidget")
    FullItemDescription* _itemDescription = nullptr;
    FullItemDescription* _originItemDescription = nullptr;
    FullItemDescription* _upgradeItemDescription = nullptr;
    eng::Button* _upgradeButton = nullptr;
    eng::SceneObject* _noItemToUpgradeCaption = nullptr;
    std::vector<eng::SceneObject*> _hasItemsToUpgradeContents;
    bool _saidNotBuilt = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Prepare();
};

}  // namespace game
