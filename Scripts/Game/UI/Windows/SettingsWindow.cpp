/*
 * Ties three toggles to three tabs by a shared index: 0 general, 1 graphics, 2 other. OnInit
 * prepares the tabs and selects the first; from then on a toggle turned on leads to ShowTab. Each
 * showing refreshes the tabs and then checks that the chosen toggle is still visible. Only the
 * general tab gets a step each frame.
 */
#include "Scripts/Game/UI/Windows/SettingsWindow.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/UI/Settings/GeneralSettingsTab.h"
#include "Scripts/Game/UI/Settings/GraphicsSettingsTab.h"
#include "Scripts/Game/UI/Settings/OtherSettingsTab.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Toggle.h"

namespace game {

void SettingsWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_generalToggle", _generalToggle);
    visitor.Field("_graphicsToggle", _graphicsToggle);
    visitor.Field("_othersToggle", _othersToggle);
    visitor.Field("_generalSettingsTab", _generalSettingsTab);
    visitor.Field("_graphicsSettingsTab", _graphicsSettingsTab);
    visitor.Field("_otherSettingsTab", _otherSettingsTab);
}

void SettingsWindow::OnInit(Game& game) {
    if (_generalSettingsTab) _generalSettingsTab->Init(game);
    if (_graphicsSettingsTab) _graphicsSettingsTab->Init(game);
    // The tab can close the whole window through this callback, which captures the window and so
    // must not outlive it.
    if (_otherSettingsTab) _otherSettingsTab->Init(game, [this] { CloseButtonClicked(); });
    eng::Toggle* toggles[] = {_generalToggle, _graphicsToggle, _othersToggle};
    for (int i = 0; i < 3; ++i) {
        if (!toggles[i]) continue;
        // Set silently and before the handler is attached, so setup plays no click; ShowTab(0)
        // below does the handler's other work.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->ValueChangedEvent.Add([this, i](bool isOn) {
            // The toggle going off is ignored, so moving between two toggles switches the tab and
            // clicks once.
            if (!isOn) return;
            ShowTab(i);
            if (_audioSystem) _audioSystem->PlayClickSound();
        });
    }
    ShowTab(0);
}

void SettingsWindow::OnShow() {
    if (_generalSettingsTab) _generalSettingsTab->Refresh();
    if (_graphicsSettingsTab) _graphicsSettingsTab->Refresh();
    if (_otherSettingsTab) _otherSettingsTab->Refresh();
    // The tab kept from last time may have lost its toggle (signed out since): then the first tab shows.
    if (_othersToggle && _othersToggle->IsOn() && !_othersToggle->Object().ActiveSelf() && _generalToggle) {
        // The silent change runs no handler, so the tab has to be switched by hand, and no click
        // is heard.
        _generalToggle->SetIsOnWithoutNotify(true);
        ShowTab(0);
    }
}

void SettingsWindow::OnUpdate() {
    if (_generalSettingsTab) _generalSettingsTab->PerFrameStep(GetWorld().GetClock().DeltaTime());
}

void SettingsWindow::ShowTab(int index) {
    // Same order as the toggles in OnInit; changing one array alone would make a toggle open the
    // wrong tab. Index 1 leaves graphics active and turns the other two off.
    eng::Component* tabs[] = {_generalSettingsTab, _graphicsSettingsTab, _otherSettingsTab};
    for (int i = 0; i < 3; ++i)
        if (tabs[i]) SafeSetActive(&tabs[i]->Object(), i == index);
}

}  // namespace game
