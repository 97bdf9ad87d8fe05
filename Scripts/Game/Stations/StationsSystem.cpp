/*
 * Passes the game's start, per-second, save and load calls on to the med-kit station, the control
 * station and the drilling rigs, skipping slots left null. The control station asks this system
 * whether some rig is working, then opens the factory window or shows a message. Init must run
 * before Interact, because it sets the callbacks and the system pointer that Interact uses;
 * without them Interact does nothing.
 */
#include "Scripts/Game/Stations/StationsSystem.h"

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Stations/DrillingRig.h"
#include "Scripts/Game/Stations/MedKitStation.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/FactoryWindow.h"
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

void DrillingRigsControlStation::Init(Game& game) {
    LocalizationSystem* localization = game.GetLocalizationSystem();
    UISystem* ui = game.GetUI();
    _stationsSystem = game.GetStationsSystem();
    // The window is looked up on each call, so Init needs only the UI pointer. If the UI, its
    // windows system or the window is null, the call does nothing.
    _openAllFactories = [ui] {
        FactoryWindow* window = ui && ui->GetWindowsSystem() ? ui->GetWindowsSystem()->GetFactoryWindow() : nullptr;
        if (window) window->Show(FactoryWindowMode::AllFactories, nullptr);
    };
    _showMessage = [ui](const std::string& text) {
        MessageWindow* window = ui && ui->GetWindowsSystem() ? ui->GetWindowsSystem()->GetMessageWindow() : nullptr;
        if (window) window->Show(text);
    };
    // Without a localization system the key itself becomes the message text.
    _localize = [localization](std::string_view key) {
        return localization ? localization->Localize(key) : std::string(key);
    };
}

void DrillingRigsControlStation::Interact() {
    if (_stationsSystem && _stationsSystem->HasActiveDrillingRig()) {
        if (_openAllFactories) _openAllFactories();
        return;
    }
    if (_showMessage) _showMessage(_localize ? _localize(NoActiveDrillingRigsKey) : std::string(NoActiveDrillingRigsKey));
}

void StationsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_medKitStation", _medKitStation);
    visitor.Field("_drillingRigsControlStation", _drillingRigsControlStation);
    visitor.Field("_drillingRigs", _drillingRigs);
}

void StationsSystem::Init(Game& game) {
    if (_medKitStation) _medKitStation->Init(game);
    if (_drillingRigsControlStation) _drillingRigsControlStation->Init(game);
    for (DrillingRig* rig : _drillingRigs) {
        if (rig) rig->Init(game);
    }
}

void StationsSystem::PostStartGame() {
    for (DrillingRig* rig : _drillingRigs) {
        if (rig) rig->PostStartGame();
    }
}

void StationsSystem::PerSecondProcess() {
    if (_medKitStation) _medKitStation->PerSecondProcess();
    for (DrillingRig* rig : _drillingRigs) {
        if (rig) rig->PerSecondProcess();
    }
}

// One working rig is enough, and the scan stops there; an empty list gives false.
bool StationsSystem::HasActiveDrillingRig() const {
    for (const DrillingRig* rig : _drillingRigs) {
        if (rig && rig->IsWorking()) return true;
    }
    return false;
}

// Only the med-kit countdown is cleared; the rigs are left as they are.
void StationsSystem::ResetProgress() {
    if (_medKitStation) _medKitStation->ResetProgress();
}

DJ::SaveMap StationsSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    if (_medKitStation) {
        DJ::SaveMap medKit = _medKitStation->SaveToDictionary();
        // An empty med-kit map adds no section, while a rig's map is stored even when it is empty.
        if (medKit.Count() > 0) map.Set("MedKit", DJ::SaveValue(std::move(medKit)));
    }
    for (std::size_t i = 0; i < _drillingRigs.size(); ++i) {
        if (!_drillingRigs[i]) continue;
        // The number is the slot in the list, and null slots still use one up: rigs at slots 0 and
        // 2 with a null between them save as DRig_0 and DRig_2. Reordering the list would hand
        // saved state to a different rig.
        map.Set(fmt::format("DRig_{}", i), DJ::SaveValue(_drillingRigs[i]->SaveToDictionary()));
    }
    return map;
}

// Builds the same keys as SaveToDictionary, so the two must change together. A station or rig is
// called even when the map has no section for it.
void StationsSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    if (_medKitStation) _medKitStation->LoadFromDictionary(DE::GetDictionary(map, "MedKit"));
    for (std::size_t i = 0; i < _drillingRigs.size(); ++i) {
        if (!_drillingRigs[i]) continue;
        _drillingRigs[i]->LoadFromDictionary(DE::GetDictionary(map, fmt::format("DRig_{}", i)));
    }
}

}  // namespace game
