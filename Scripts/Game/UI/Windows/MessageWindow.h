#pragma once

#include <string>

#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace game {

// Not built yet: an empty panel with its close button, in its place in the registry.
class MessageWindow : public PlaceholderWindow {
    ENG_COMPONENT("MessageWindow")

public:
    using BaseWindow::Show;
    // Not built yet: the arguments are not kept.
    void Show(const std::string& message) { BaseWindow::Show(); }
};

}  // namespace game
