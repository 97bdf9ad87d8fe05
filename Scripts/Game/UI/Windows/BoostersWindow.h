#pragma once

#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace game {

// Not built yet: an empty panel with its close button, in its place in the registry.
class BoostersWindow : public PlaceholderWindow {
    ENG_COMPONENT("BoostersWindow")
};

}  // namespace game
