#pragma once

#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace game {

// Not built yet: an empty panel with its close button, in its place in the registry.
class MiniTutorWindow : public PlaceholderWindow {
    ENG_COMPONENT("MiniTutorWindow")

public:
    using BaseWindow::Show;
    // Not built yet: the arguments are not kept.
    void Show(bool isNewGame) { BaseWindow::Show(); }
};

}  // namespace game
