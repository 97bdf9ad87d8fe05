#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {
class SceneObject;
}

namespace game {

// The engine button with a press and a release of its own: held controls (swim up, run) and the window
// close buttons act on the moment the finger goes down.
class GameButton : public eng::Button {
    ENG_COMPONENT("GameButton")

public:
    eng::Event<> onDown;
    eng::Event<> onUp;

    void OnPointerDown(const eng::PointerEvent& event) override;
    void OnPointerUp(const eng::PointerEvent& event) override;
};

// A button with an on and an off look. Pressing it does not switch it: its owner sets the state from the
// gear it controls, so a refused switch-on stays off.
class ToggleButton : public GameButton {
    ENG_COMPONENT("ToggleButton")
    eng::SceneObject* _onRoot = nullptr;
    eng::SceneObject* _offRoot = nullptr;
    bool _isOn = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    bool IsOn() const { return _isOn; }
    void SetToggleState(bool isOn);
    void Refresh();
};

}  // namespace game
