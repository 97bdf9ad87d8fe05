#pragma once

#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace eng {
class ItemDefinition;
}

namespace game {

// Not built yet: an empty panel with its close button, in its place in the registry.
class ItemRewardWindow : public PlaceholderWindow {
    ENG_COMPONENT("ItemRewardWindow")

public:
    using BaseWindow::Show;
    void Show(const eng::ItemDefinition& /*item*/, int /*amount*/) { BaseWindow::Show(); }
};

}  // namespace game
