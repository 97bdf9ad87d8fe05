#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace game {

// A window whose content is not built yet: it opens, closes and takes its place in the registry like any
// other, and its first showing says in the log that it is empty.
class PlaceholderWindow : public BaseWindow {
    bool _saidNotBuilt = false;

protected:
    void OnInit(Game& game) override {}
    void OnShow() override;
};

}  // namespace game
