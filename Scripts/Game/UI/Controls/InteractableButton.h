#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace game {

class GameButton;
class IInteractable;

// One interaction button: shows for one target and acts on it when clicked.
class InteractableButton : public eng::Component {
    ENG_COMPONENT("InteractableButton")
    GameButton* _button = nullptr;
    std::function<void(IInteractable*)> _additionalClickAction;
    IInteractable* _target = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    GameButton* Button() const { return _button; }
    IInteractable* Target() const { return _target; }
    void Init(std::function<void(IInteractable*)> additionalAction);
    void Show(IInteractable* target);
    void Hide();
    void OnButtonClicked();
};

}  // namespace game
