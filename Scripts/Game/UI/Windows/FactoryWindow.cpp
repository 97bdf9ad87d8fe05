/*
 * Shows production through one shared factory view, either for a single given factory or for the
 * working rigs, which the player switches between with toggles. Show records the mode and the
 * factory, OnShow picks the roots and the first content, and OnFactoryToggle changes the content
 * later. Both end in ShowFactory, which fills or clears the view.
 */
#include "Scripts/Game/UI/Windows/FactoryWindow.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Stations/DrillingRig.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/UI/Factory/FactoryViews.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace game {

void FactoryWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_singleFactoryRoot", _singleFactoryRoot);
    visitor.Field("_allFactoriesRoot", _allFactoriesRoot);
    visitor.Field("_togglesRoot", _togglesRoot);
    visitor.Field("_factoryToggles", _factoryToggles);
    visitor.Field("_factoryView", _factoryView);
}

void FactoryWindow::Show(FactoryWindowMode mode, Factory* factory) {
    _mode = mode;
    _factory = factory;
    Show();
}

// Leaves _factory as it was. That suits the all-factories mode, where OnShow replaces it with the
// first working rig.
void FactoryWindow::Show(FactoryWindowMode mode) {
    _mode = mode;
    Show();
}

void FactoryWindow::OnInit(Game& game) {
    _stationsSystem = game.GetStationsSystem();
    if (_factoryView) _factoryView->Init(game);
    for (std::size_t i = 0; i < _factoryToggles.size(); ++i) {
        if (!_factoryToggles[i]) continue;
        // Captured by value, so each handler keeps the number of its own toggle and thus of its
        // rig.
        const int index = static_cast<int>(i);
        _factoryToggles[i]->ValueChangedEvent.Add([this, index](bool isOn) { OnFactoryToggle(isOn, index); });
    }
    if (_stationsSystem && _factoryToggles.size() < _stationsSystem->DrillingRigs().size())
        eng::Log::Error("FactoryWindow. Fewer rig toggles than rigs: the rigs past them cannot be chosen");
}

void FactoryWindow::OnShow() {
    const bool all = _mode == FactoryWindowMode::AllFactories;
    SafeSetActive(_singleFactoryRoot, !all);
    SafeSetActive(_allFactoriesRoot, all);
    SafeSetActive(_togglesRoot, all);
    if (!all) {
        ShowFactory(_factory);
        return;
    }
    Factory* first = nullptr;
    int firstIndex = -1;
    // Stands in for the rig list when there is no stations system; every toggle is then hidden and
    // the view cleared.
    const std::vector<DrillingRig*> none;
    const std::vector<DrillingRig*>& rigs = _stationsSystem ? _stationsSystem->DrillingRigs() : none;
    for (std::size_t i = 0; i < _factoryToggles.size(); ++i) {
        eng::Toggle* toggle = _factoryToggles[i];
        // The bounds check covers toggles past the last rig. With rig 0 idle and rigs 1 and 2
        // working, toggles 1 and 2 appear and rig 1 is shown first.
        const bool working = i < rigs.size() && rigs[i] && rigs[i]->IsWorking();
        if (toggle) SafeSetActive(&toggle->Object(), working);
        if (working && !first) {
            first = rigs[i];
            firstIndex = static_cast<int>(i);
        }
    }
    // Null when no rig works, which makes ShowFactory clear the view.
    _factory = first;
    ShowFactory(first);
    // Turned on quietly: the window has just shown that rig, and opening is not a click.
    if (firstIndex >= 0 && _factoryToggles[static_cast<std::size_t>(firstIndex)])
        _factoryToggles[static_cast<std::size_t>(firstIndex)]->SetIsOnWithoutNotify(true);
}

void FactoryWindow::OnUpdate() {
    if (_factoryView) _factoryView->PerFrameProcess();
}

void FactoryWindow::OnUnsubscribe() {
    if (_factoryView) _factoryView->UnSetFactory();
}

void FactoryWindow::OnFactoryToggle(bool isOn, int index) {
    // A toggle that goes off chooses nothing; only the one turned on picks a rig.
    if (!isOn || !_stationsSystem || index < 0) return;
    const auto& rigs = _stationsSystem->DrillingRigs();
    // A toggle may have no rig behind it, so the index is checked against the current list and the
    // shown factory stays as it was.
    if (index >= static_cast<int>(rigs.size()) || !rigs[static_cast<std::size_t>(index)]) return;
    _factory = rigs[static_cast<std::size_t>(index)];
    ShowFactory(_factory);
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void FactoryWindow::ShowFactory(Factory* factory) {
    if (!_factoryView) return;
    if (factory)
        _factoryView->SetContent(*factory);
    else
        _factoryView->Clear();
}

}  // namespace game
