#pragma once

#include "engine/scene/Component.h"

namespace game {

// The glider a body carries, shown while it pulls.
class Glider : public eng::Component {
    ENG_COMPONENT("Glider")

public:
    void Show();
    void Hide();
    bool IsShowing() const;
};

}  // namespace game
