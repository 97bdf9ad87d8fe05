#pragma once

#include "engine/scene/Component.h"

namespace game {

// The lamp a body carries: its object holds the model and the spot light, shown while the flashlight is on.
class Flashlight : public eng::Component {
    ENG_COMPONENT("Flashlight")

public:
    void Show();
    void Hide();
    bool IsShowing() const;
};

}  // namespace game
