/*
 * Shows one recipe group as a button with an icon, a selected mark and a tutorial highlight, and
 * reports presses with the group's index. Init supplies the index and the callback and may run
 * again to show another group. The selected state is not stored separately: it is read back from
 * whether the marker object is active.
 */
#include "Scripts/Game/Craft/CraftGroupToggle.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Craft/CraftRecipe.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

void CraftGroupToggle::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
    visitor.Field("_selectedStateObject", _selectedStateObject);
    visitor.Field("_icon", _icon);
    visitor.Field("_tutorialHighlighting", _tutorialHighlighting);
}

bool CraftGroupToggle::IsInteractable() const {
    return _button && _button->Interactable();
}

bool CraftGroupToggle::IsSelected() const {
    return _selectedStateObject && _selectedStateObject->ActiveSelf();
}

void CraftGroupToggle::Init(int groupIndex, const CraftRecipesGroup& group,
                            std::function<void(int)> clickAction) {
    _groupIndex = groupIndex;
    // An empty callback means no earlier Init has set one. It has to be tested before the
    // assignment below, and it keeps a repeated Init from subscribing twice and reporting each
    // press twice.
    const bool firstInit = !_clickAction;
    _clickAction = std::move(clickAction);
    if (_icon) _icon->SetSprite(group.Icon());
    SafeSetActive(_tutorialHighlighting, false);
    if (_button && firstInit) _button->ClickEvent.Add(this, &CraftGroupToggle::OnClicked);
}

void CraftGroupToggle::OnClicked() {
    if (_clickAction) _clickAction(_groupIndex);
}

void CraftGroupToggle::SetInteractable(bool isInteractable) {
    if (_button) _button->SetInteractable(isInteractable);
}

void CraftGroupToggle::SetSelected(bool isSelected) {
    SafeSetActive(_selectedStateObject, isSelected);
}

eng::SceneObject* CraftGroupToggle::ShowTutorialHighlighting() {
    SafeSetActive(_tutorialHighlighting, true);
    return _tutorialHighlighting;
}

void CraftGroupToggle::HideTutorialHighlighting(const eng::SceneObject* exceptObject) {
    // Passing the object returned by ShowTutorialHighlighting keeps that one lit while the other
    // toggles go dark.
    if (_tutorialHighlighting != exceptObject) SafeSetActive(_tutorialHighlighting, false);
}

}  // namespace game
