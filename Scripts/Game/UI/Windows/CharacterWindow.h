#pragma once

#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace game {

// Not built yet: an empty panel with its close button, in its place in the registry.
class CharacterWindow : public PlaceholderWindow {
    ENG_COMPONENT("CharacterWindow")

public:
    using BaseWindow::Show;
    // Not built yet: the arguments are not kept.
    void Show(bool isCharacterCreation, bool isNewGame) { BaseWindow::Show(); }
};

}  // namespace game
