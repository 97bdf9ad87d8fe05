#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class SceneObject;
class ToggleGroup;

// An on/off control: a click flips it (in a group that does not allow switching off, a click on the one
// that is on keeps it on). The checkmark object is shown exactly while it is on.
class Toggle : public Selectable {
    ENG_COMPONENT("Toggle")
    bool _isOn = false;
    ToggleGroup* _group = nullptr;
    SceneObject* _checkmark = nullptr;

public:
    ~Toggle() override;
    void VisitFields(FieldVisitor& visitor) override;

    bool IsOn() const { return _isOn; }
    // Raises ValueChangedEvent when the state changes; in a group, switching on switches the others off.
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);
    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& event) override;

    Event<bool> ValueChangedEvent;

protected:
    void Awake() override;

private:
    friend class ToggleGroup;
    void Apply(bool isOn, bool notify);

    bool _registered = false;
};

// Keeps at most one of its toggles on; exactly one once any is on unless _allowSwitchOff.
class ToggleGroup : public Component {
    ENG_COMPONENT("ToggleGroup")
    bool _allowSwitchOff = false;

public:
    ~ToggleGroup() override;
    void VisitFields(FieldVisitor& visitor) override;

    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    const std::vector<Toggle*>& Toggles() const { return _toggles; }
    // The toggle that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle);

    std::vector<Toggle*> _toggles;
};

}  // namespace eng
