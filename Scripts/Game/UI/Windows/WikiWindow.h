#pragma once

#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace game {

// Not built yet: an empty panel with its close button, in its place in the registry.
class WikiWindow : public PlaceholderWindow {
    ENG_COMPONENT("WikiWindow")
};

}  // namespace game
