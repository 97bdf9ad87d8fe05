/*
 * Keeps on/off controls in step with the groups that let one of them be on at a time. A toggle
 * gets its group from its fields or from SetGroup and enters the group's list through Register;
 * both sides hold plain pointers, so each destructor clears the one on the other side. Changes
 * after loading run through Toggle::Apply, which may refuse to switch off, then sets the state and
 * the checkmark, lets the group switch the others off and raises the event last.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace eng {

Toggle::~Toggle() {
    if (_group && _registered) _group->Unregister(*this);
}

void Toggle::VisitFields(FieldVisitor& visitor) {
    Selectable::VisitFields(visitor);
    visitor.Field("_isOn", _isOn);
    visitor.Field("_group", _group);
    visitor.Field("_checkmark", _checkmark);
}

void Toggle::Awake() {
    // The content set the group by field; the group learns of its members here.
    if (_group) _group->Register(*this);
    // When two members are loaded as on, the one that wakes last stays on and switches the earlier
    // one off.
    if (_group && _isOn) _group->TurnedOn(*this);
    if (_checkmark) _checkmark->SetActive(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) return;
    if (_group && _registered) _group->Unregister(*this);
    _group = group;
    if (_group) {
        _group->Register(*this);
        if (_isOn) _group->TurnedOn(*this);
    }
}

void Toggle::SetIsOn(bool isOn) {
    Apply(isOn, true);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    Apply(isOn, false);
}

void Toggle::Apply(bool isOn, bool notify) {
    if (_isOn == isOn) return;
    // The last one on in a group that keeps one on stays on.
    if (!isOn && _group && !_group->AllowSwitchOff() && _group->ActiveToggle() == this) return;
    _isOn = isOn;
    if (_checkmark) _checkmark->SetActive(_isOn);
    if (_isOn && _group) _group->TurnedOn(*this);
    if (notify) ValueChangedEvent.Raise(_isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* toggle : _toggles) toggle->_group = nullptr;
}

void ToggleGroup::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_allowSwitchOff", _allowSwitchOff);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : _toggles)
        if (toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    // While the flag is false, Apply refuses to switch off the active toggle, so it is lifted for
    // the loop and put back after.
    const bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    for (std::size_t i = 0; i < _toggles.size(); ++i) _toggles[i]->SetIsOn(false);
    _allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& toggle) {
    toggle._registered = true;
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) _toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    toggle._registered = false;
    std::erase(_toggles, &toggle);
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Switched off before anyone hears of the new one, so listeners see one toggle on at a time.
    const bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    // The others raise their events even when the new one was switched on without notify. The size
    // is read each round, as a listener may change the list.
    for (std::size_t i = 0; i < _toggles.size(); ++i)
        if (_toggles[i] != &toggle) _toggles[i]->SetIsOn(false);
    _allowSwitchOff = allow;
}

}  // namespace eng
