/*
 * Switches between a craft tab and an upgrade tab, preparing a tab's widget each time it is shown.
 * The toggles themselves hold the choice of tab: OnShow reads their state when the window opens,
 * and their change events drive later switches, with a click sound.
 */
#include "Scripts/Game/UI/Windows/CraftWindow.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/UI/Craft/CraftWidget.h"
#include "Scripts/Game/UI/Craft/UpgradeWidget.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace game {

void CraftWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_craftToggle", _craftToggle);
    visitor.Field("_upgradeToggle", _upgradeToggle);
    visitor.Field("_craftWidget", _craftWidget);
    visitor.Field("_upgradeWidget", _upgradeWidget);
    visitor.Field("_craftToggleHighlighting", _craftToggleHighlighting);
}

void CraftWindow::OnInit(Game& game) {
    // The widgets are initialised before the toggles are wired, so a toggle event cannot prepare a
    // widget that has not been set up.
    if (_craftWidget) _craftWidget->Init(game);
    if (_upgradeWidget) _upgradeWidget->Init(game);
    if (_craftToggle) _craftToggle->ValueChangedEvent.Add(this, &CraftWindow::OnCraftToggle);
    if (_upgradeToggle) _upgradeToggle->ValueChangedEvent.Add(this, &CraftWindow::OnUpgradeToggle);
}

void CraftWindow::OnShow() {
    // Craft wins if both toggles are on; if neither is, the tabs stay as they were. No sound here,
    // since opening is not a click on a tab.
    if (_craftToggle && _craftToggle->IsOn())
        ShowCraftTab();
    else if (_upgradeToggle && _upgradeToggle->IsOn())
        ShowUpgradeTab();
}

void CraftWindow::OnCraftToggle(bool isOn) {
    // The toggle being switched off also reports a change; only the one turning on acts.
    if (!isOn) return;
    ShowCraftTab();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void CraftWindow::OnUpgradeToggle(bool isOn) {
    if (!isOn) return;
    ShowUpgradeTab();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void CraftWindow::ShowCraftTab() {
    // The other tab is hidden first, even when this tab's own widget is missing.
    if (_upgradeWidget) SafeSetActive(&_upgradeWidget->Object(), false);
    if (!_craftWidget) return;
    SafeSetActive(&_craftWidget->Object(), true);
    // Prepared after activation, so the widget is already active when it fills itself.
    _craftWidget->Prepare();
}

void CraftWindow::ShowUpgradeTab() {
    if (_craftWidget) SafeSetActive(&_craftWidget->Object(), false);
    if (!_upgradeWidget) return;
    SafeSetActive(&_upgradeWidget->Object(), true);
    _upgradeWidget->Prepare();
}

void CraftWindow::HideTutorialHighlightings(const eng::SceneObject* exceptObject) {
    // The excepted object keeps its state, so a tutorial step can leave its own highlight on;
    // passing null spares none.
    if (_craftToggleHighlighting != exceptObject) SafeSetActive(_craftToggleHighlighting, false);
    if (_craftWidget) _craftWidget->HideTutorialHighlightings(exceptObject);
}

}  // namespace game
