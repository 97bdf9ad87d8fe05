#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class SceneObject;
}  // namespace eng

namespace game {

class CraftRecipesGroup;

// One recipe group's toggle in the craft window: its icon, whether it is the open group, and a press that
// opens it.
class CraftGroupToggle : public eng::Component {
    ENG_COMPONENT("CraftGroupToggle")
    eng::Button* _button = nullptr;
    eng::SceneObject* _selectedStateObject = nullptr;
    eng::Image* _icon = nullptr;
    eng::SceneObject* _tutorialHighlighting = nullptr;
    int _groupIndex = -1;
    std::function<void(int)> _clickAction;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    int GroupIndex() const { return _groupIndex; }
    bool IsInteractable() const;
    bool IsSelected() const;

    void Init(int groupIndex, const CraftRecipesGroup& group, std::function<void(int)> clickAction);
    void OnClicked();
    void SetInteractable(bool isInteractable);
    void SetSelected(bool isSelected);
    eng::SceneObject* ShowTutorialHighlighting();
    void HideTutorialHighlighting(const eng::SceneObject* exceptObject);
};

}  // namespace game
