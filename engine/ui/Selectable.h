#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Graphic;

// The base of the engine's controls: an interactable flag and a target graphic that shows the state
// (pressed darker, not interactable greyed out). The object's own Graphic is the target when none is set.
// A target Image with a sprite for a state shows that sprite in it instead of the tint.
class Selectable : public Component, public PointerHandler {
    bool _interactable = true;
    Graphic* _targetGraphic = nullptr;
    std::string _pressedSprite;
    std::string _disabledSprite;

public:
    void VisitFields(FieldVisitor& visitor) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Active, enabled and interactable.
    bool IsInteractable() const override;
    bool IsPressed() const { return _pressCount > 0; }
    Graphic* TargetGraphic() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    static constexpr Vector4 PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Vector4 DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RefreshTint();

private:
    int _pressCount = 0;
    // The target's own sprite, shown in the normal state, once a state sprite has replaced it.
    std::string _normalSprite;
    bool _swapped = false;
};

// A button: ClickEvent on a press and release over it; DownEvent the moment a pointer goes down on it and
// UpEvent when that pointer goes up (wherever it is then). None is raised while it is not interactable.
class Button : public Selectable {
    ENG_COMPONENT("Button")

public:
    Event<> ClickEvent;
    Event<> DownEvent;
    Event<> UpEvent;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    // What a click does, also for the keyboard or a test: raises ClickEvent when interactable.
    void Click();
};

}  // namespace eng
