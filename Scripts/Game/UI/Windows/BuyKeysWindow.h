#pragma once

#include <string>

#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace game {

// Not built yet: an empty panel with its close button, in its place in the registry.
class BuyKeysWindow : public PlaceholderWindow {
    ENG_COMPONENT("BuyKeysWindow")

public:
    using BaseWindow::Show;
    // Not built yet: the arguments are not kept.
    void Show(int requiredKeysAmount, const std::string& analyticsPlacement) { BaseWindow::Show(); }
};

}  // namespace game
