/*
 * Shows one of three wiki tabs and keeps a badge on two of them. Toggles lead to the Switch
 * methods, which all end in ShowOnly, while events from the craft and scan systems refresh only
 * the badges. OnInit fetches those systems, so it has to come before OnSubscribe, which would
 * otherwise attach nothing. OnShow brings lists, badges and the visible tab up to date without
 * waiting for an event.
 */
#include "Scripts/Game/UI/Windows/WikiWindow.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/UI/Wiki/WikiViews.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace game {

void WikiWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_databankToggle", _databankToggle);
    visitor.Field("_researchedRecipesToggle", _researchedRecipesToggle);
    visitor.Field("_indicatorsToggle", _indicatorsToggle);
    visitor.Field("_databankWidget", _databankWidget);
    visitor.Field("_researchedRecipesWidget", _researchedRecipesWidget);
    visitor.Field("_indicatorsWidget", _indicatorsWidget);
    visitor.Field("_databankNotification", _databankNotification);
    visitor.Field("_researchedRecipesNotification", _researchedRecipesNotification);
}

void WikiWindow::OnInit(Game& game) {
    _craftSystem = game.GetCraftSystem();
    _scanSystem = game.GetScanSystem();
    // The indicators widget gets no such call: this window only shows and hides it.
    if (_databankWidget) _databankWidget->Init(game);
    if (_researchedRecipesWidget) _researchedRecipesWidget->Init(game);
    if (_databankToggle) _databankToggle->ValueChangedEvent.Add(this, &WikiWindow::OnDatabankToggle);
    if (_researchedRecipesToggle)
        _researchedRecipesToggle->ValueChangedEvent.Add(this, &WikiWindow::OnResearchedRecipesToggle);
    if (_indicatorsToggle) _indicatorsToggle->ValueChangedEvent.Add(this, &WikiWindow::OnIndicatorsToggle);
}

void WikiWindow::OnSubscribe() {
    // The handle is kept so that OnUnsubscribe can remove exactly this handler. Subscribing twice
    // without removing would overwrite it and leave the first handler attached.
    if (_craftSystem)
        _recipesWatchedHandle = _craftSystem->WatchedRecordResearchedRecipeChangedEvent.Add(
            this, &WikiWindow::RefreshResearchedRecipesNotification);
    if (_scanSystem)
        _databankWatchedHandle =
            _scanSystem->WatchedRecordChangedEvent.Add(this, &WikiWindow::RefreshDatabankNotification);
}

void WikiWindow::OnUnsubscribe() {
    // The system pointers are set only in OnInit, so these are the same objects the handlers were
    // added to.
    if (_craftSystem) _craftSystem->WatchedRecordResearchedRecipeChangedEvent.Remove(&_recipesWatchedHandle);
    if (_scanSystem) _scanSystem->WatchedRecordChangedEvent.Remove(&_databankWatchedHandle);
}

void WikiWindow::OnShow() {
    if (_databankWidget) _databankWidget->Refresh();
    if (_researchedRecipesWidget) {
        _researchedRecipesWidget->RefreshRecipeViews();
        _researchedRecipesWidget->RefreshItemInfo(nullptr);
    }
    RefreshDatabankNotification();
    RefreshResearchedRecipesNotification();
    // Opening the window changes no toggle, so the tab is applied here from the toggles' state.
    // Calling the Switch methods instead of the toggle handlers keeps the opening free of a click
    // sound. If no toggle is on, the widgets stay as they were.
    if (_databankToggle && _databankToggle->IsOn())
        SwitchToDatabank();
    else if (_researchedRecipesToggle && _researchedRecipesToggle->IsOn())
        SwitchToResearchedRecipes();
    else if (_indicatorsToggle && _indicatorsToggle->IsOn())
        SwitchToIndicators();
}

void WikiWindow::OnDatabankToggle(bool isOn) {
    // A switch turns one toggle off and another on; reacting only to the second gives one tab
    // change and one click.
    if (!isOn) return;
    SwitchToDatabank();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void WikiWindow::OnResearchedRecipesToggle(bool isOn) {
    if (!isOn) return;
    SwitchToResearchedRecipes();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void WikiWindow::OnIndicatorsToggle(bool isOn) {
    if (!isOn) return;
    SwitchToIndicators();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void WikiWindow::RefreshDatabankNotification() {
    // Both conditions must hold: unwatched records show no badge while the player has no scanner
    // in the inventory.
    SafeSetActive(_databankNotification,
                  _scanSystem && _scanSystem->HasScannerInInventory() && !_scanSystem->IsAllRecordsWatched());
}

void WikiWindow::RefreshResearchedRecipesNotification() {
    // Without a craft system the badge is hidden.
    SafeSetActive(_researchedRecipesNotification, _craftSystem && !_craftSystem->IsAllRecordsWatched());
}

void WikiWindow::SwitchToDatabank() { ShowOnly(_databankWidget); }
void WikiWindow::SwitchToResearchedRecipes() { ShowOnly(_researchedRecipesWidget); }
void WikiWindow::SwitchToIndicators() { ShowOnly(_indicatorsWidget); }

// Compares by address, so a widget is active only if it is the one passed. A null tab matches
// none, since null entries are skipped, and every widget present is hidden.
void WikiWindow::ShowOnly(const eng::Component* tab) {
    const eng::Component* tabs[] = {_databankWidget, _researchedRecipesWidget, _indicatorsWidget};
    for (const eng::Component* each : tabs)
        if (each) SafeSetActive(&each->Object(), each == tab);
}

}  // namespace game
