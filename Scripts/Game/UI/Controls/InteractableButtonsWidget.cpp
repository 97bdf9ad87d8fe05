/*
 * Shows the buttons and warnings that fit the current interaction targets and lets input events
 * press them. SetInteractable clears everything and then picks a control by each target's UI type.
 * A key press goes through the same button click as a touch, so both end in the target's Interact
 * and then in AdditionalClickAction for the sound. Init comes first, since it gives the buttons
 * their action and subscribes to the input.
 */
#include "Scripts/Game/UI/Controls/InteractableButtonsWidget.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "Scripts/Game/Scan/IScannableObject.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Controls/InteractableButton.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void InteractableButtonsWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_defaultUseButton", _defaultUseButton);
    visitor.Field("_catchFishButton", _catchFishButton);
    visitor.Field("_enterButton", _enterButton);
    visitor.Field("_scanButton", _scanButton);
    visitor.Field("_notAvailableButton", _notAvailableButton);
    visitor.Field("_newAreasLockedWarning", _newAreasLockedWarning);
    visitor.Field("_catchFishSound", _catchFishSound);
}

// The ads flag is read once here, so a later change in the native system does not reach the
// widget.
void InteractableButtonsWidget::Init(Game& game) {
    Init(game.GetAudioSystem(), game.GetInput(), game.GetScanSystem(),
         game.GetNativeSystem() && game.GetNativeSystem()->IsShowingAdsAtEnterLeavingBase());
}

void InteractableButtonsWidget::Init(AudioSystem* audioSystem, GameInput* input, ScanSystem* scanSystem,
                                     bool isShowingAdsAtEnterLeavingBase) {
    _audioSystem = audioSystem;
    _input = input;
    _scanSystem = scanSystem;
    _isShowingAdsAtEnterLeavingBase = isShowingAdsAtEnterLeavingBase;
    auto action = [this](IInteractable* target) { AdditionalClickAction(target); };
    // The not-available button is left out: it is a bare marker with no target and no action.
    for (InteractableButton* button : {_defaultUseButton, _catchFishButton, _enterButton, _scanButton})
        if (button) button->Init(action);
    Reset();
    // The keys stay wired for the whole run, as the widget does.
    if (_input) {
        _input->InteractableFiredEvent.Add(this, &InteractableButtonsWidget::OnInteractableFired);
        _input->ScanFiredEvent.Add(this, &InteractableButtonsWidget::OnScanFired);
    }
}

// Clears the targets and hides every control, so what is shown next depends only on the new
// targets.
void InteractableButtonsWidget::Reset() {
    _interactables.clear();
    _hasInteractables = false;
    for (InteractableButton* button : {_defaultUseButton, _catchFishButton, _enterButton, _scanButton})
        if (button) button->Hide();
    if (_notAvailableButton) SafeSetActive(&_notAvailableButton->Object(), false);
    SafeSetActive(_newAreasLockedWarning, false);
}

void InteractableButtonsWidget::SetInteractable(const std::vector<IInteractable*>* interactables) {
    Reset();
    // A null list means no targets and leaves all hidden with the keys off; an empty list also
    // shows nothing but sets the flag.
    if (!interactables) return;
    // The kept buffer's room is reused, so a change of targets allocates nothing once it has grown.
    _interactables.assign(interactables->begin(), interactables->end());
    _hasInteractables = true;
    // Each button holds one target, so the last one wins: a Use target followed by a Mining target
    // leaves the default button acting on the Mining one.
    for (IInteractable* target : _interactables)
        if (target) ShowForInteractable(target);
}

void InteractableButtonsWidget::SetWidgetVisibility(bool isVisible) {
    SafeSetActive(&Object(), isVisible);
    // Dropping the flag stops the keys while the widget is hidden. Showing it again does not bring
    // the targets back; SetInteractable has to be called for the keys to work.
    if (!isVisible) {
        _interactables.clear();
        _hasInteractables = false;
    }
}

void InteractableButtonsWidget::ShowForInteractable(IInteractable* target) {
    switch (target->UIType()) {
        case InteractableUIType::NotSet: {
            // The path, when the target has a scene object, tells which one lacks its UI type.
            const eng::SceneObject* context = target->SelfObject();
            eng::Log::Error(context ? "Interactable UI is not set. (" + context->Path() + ")"
                                    : std::string("Interactable UI is not set."));
            break;
        }
        case InteractableUIType::Mining:
        case InteractableUIType::Use:
        case InteractableUIType::DrillingRig:
            if (_defaultUseButton) _defaultUseButton->Show(target);
            break;
        case InteractableUIType::Catch:
            if (_catchFishButton) _catchFishButton->Show(target);
            break;
        case InteractableUIType::Enter:
            if (_enterButton) _enterButton->Show(target);
            break;
        case InteractableUIType::NotAvailable:
            if (_notAvailableButton) SafeSetActive(&_notAvailableButton->Object(), true);
            break;
        case InteractableUIType::LockedArea:
            // The warning is held back when ads are shown on entering or leaving the base.
            if (!_isShowingAdsAtEnterLeavingBase) SafeSetActive(_newAreasLockedWarning, true);
            break;
        case InteractableUIType::Scan:
            // The cast gives null for a target that is not scannable, and the scan system decides
            // on that value too.
            if (_scanButton && _scanSystem &&
                _scanSystem->CanShowScanButton(dynamic_cast<const IScannableObject*>(target)))
                _scanButton->Show(target);
            break;
        default:
            break;
    }
}

// Tells whether a click was sent, which lets the caller stop at the first visible button.
// ActiveSelf looks at the button's own state and not its parents', so callers check
// _hasInteractables first.
bool InteractableButtonsWidget::ClickIfShown(InteractableButton* button) {
    if (!button || !button->Object().ActiveSelf() || !button->Button()) return false;
    button->Button()->Click();
    return true;
}

// One press acts on one target at most, in the order default, catch, enter. With both a default
// and an enter button shown, only the default one is clicked.
void InteractableButtonsWidget::OnInteractableFired() {
    if (!_hasInteractables) return;
    if (ClickIfShown(_defaultUseButton)) return;
    if (ClickIfShown(_catchFishButton)) return;
    ClickIfShown(_enterButton);
}

// Scanning has its own input event, so it works beside a visible use or catch button.
void InteractableButtonsWidget::OnScanFired() {
    if (!_hasInteractables) return;
    ClickIfShown(_scanButton);
}

// Runs after Interact, so the type is read from the target as the interaction left it. Types not
// listed, Scan among them, make no sound here.
void InteractableButtonsWidget::AdditionalClickAction(IInteractable* target) {
    if (!_audioSystem) return;
    switch (target->UIType()) {
        case InteractableUIType::Enter:
        case InteractableUIType::Use:
        case InteractableUIType::DrillingRig:
            _audioSystem->PlayClickSound();
            break;
        case InteractableUIType::Mining:
        case InteractableUIType::Catch:
            _audioSystem->PlaySound(_catchFishSound);
            break;
        default:
            break;
    }
}

}  // namespace game
