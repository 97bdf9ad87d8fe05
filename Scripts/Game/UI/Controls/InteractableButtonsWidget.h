#pragma once

#include <vector>

#include "Scripts/Game/Interaction/IInteractableButtonsWidget.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class GameButton;
class GameInput;
class IInteractable;
class InteractableButton;
class ScanSystem;

// The buttons for the targets under the player's view: use, catch, enter and scan, a not-available marker
// and the locked-area warning. The interact (E) and scan (C) keys click them.
class InteractableButtonsWidget : public eng::Component, public IInteractableButtonsWidget {
    ENG_COMPONENT("InteractableButtonsWidget")
    InteractableButton* _defaultUseButton = nullptr;
    InteractableButton* _catchFishButton = nullptr;
    InteractableButton* _enterButton = nullptr;
    InteractableButton* _scanButton = nullptr;
    GameButton* _notAvailableButton = nullptr;
    eng::SceneObject* _newAreasLockedWarning = nullptr;
    eng::AudioClip* _catchFishSound = nullptr;
    AudioSystem* _audioSystem = nullptr;
    GameInput* _input = nullptr;
    ScanSystem* _scanSystem = nullptr;
    std::vector<IInteractable*> _interactables;
    bool _hasInteractables = false;
    bool _isShowingAdsAtEnterLeavingBase = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game) override;
    // What Init takes from the game, handed in directly.
    void Init(AudioSystem* audioSystem, GameInput* input, ScanSystem* scanSystem,
              bool isShowingAdsAtEnterLeavingBase);
    void Reset();
    void SetInteractable(const std::vector<IInteractable*>* interactables) override;
    void SetWidgetVisibility(bool isVisible) override;
    void OnInteractableFired();
    void OnScanFired();

    bool HasInteractables() const { return _hasInteractables; }

private:
    void ShowForInteractable(IInteractable* target);
    void AdditionalClickAction(IInteractable* target);
    static bool ClickIfShown(InteractableButton* button);
};

}  // namespace game
