/*
 * Ties a beacon's saved data to an object in the scene. The position is kept nowhere but in the
 * view's transform, so CreateView must come before SetPosition or LoadFromDictionary, and saving
 * before DestroyView. Deleting a Beacon does not by itself remove the view: its owner calls
 * DestroyView first.
 */
#include "Scripts/Game/Beacons/Beacon.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Beacons/BeaconView.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "Scripts/Game/UI/Windows/BeaconWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {
// Saving and loading share these keys; if one is renamed, that field of an older save reads as 0.
constexpr std::string_view IconKey = "Icon";
constexpr std::string_view XKey = "X";
constexpr std::string_view YKey = "Y";
constexpr std::string_view ZKey = "Z";
}  // namespace

eng::SceneObject* Beacon::ViewObject() const {
    return _beaconView ? &_beaconView->Object() : nullptr;
}

eng::Vector3 Beacon::Position() const {
    return _beaconView ? _beaconView->Object().GetTransform().Position() : eng::Vector3(0.0f);
}

void Beacon::Init(Game& game) {
    _windowsSystem = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
}

void Beacon::CreateView(const BeaconView& viewTemplate, eng::SceneObject* parent) {
    _beaconView = MakeViewFromTemplate(viewTemplate, parent);
    if (!_beaconView) return;
    // The view is linked before it is activated, so it already knows its beacon when it becomes
    // active.
    _beaconView->SetBeacon(this);
    _beaconView->Object().SetActive(true);
}

void Beacon::SetPosition(eng::Vector3 position) {
    if (!_beaconView) return;
    _beaconView->Object().GetTransform().SetPosition(position);
}

void Beacon::DestroyView() {
    if (!_beaconView) return;
    // The link is cut first, so the view cannot lead back to a beacon that its owner is about to
    // delete.
    _beaconView->SetBeacon(nullptr);
    _beaconView->GetWorld().Destroy(&_beaconView->Object());
    _beaconView = nullptr;
}

void Beacon::Interact() {
    BeaconWindow* window = _windowsSystem ? _windowsSystem->GetBeaconWindow() : nullptr;
    // The flag is true for a beacon opened by interaction; a fresh deployment shows the same
    // window with false.
    if (window) window->Show(*this, true);
}

dj::SaveMap Beacon::SaveToDictionary() const {
    dj::SaveMap map;
    const eng::Vector3 position = Position();
    DE::SetInt(map, IconKey, _iconIndex, 0);
    DE::SetFloat(map, XKey, position.x, 0.0f);
    DE::SetFloat(map, YKey, position.y, 0.0f);
    DE::SetFloat(map, ZKey, position.z, 0.0f);
    return map;
}

void Beacon::LoadFromDictionary(const dj::SaveValue& element) {
    // An element that is not an object reads as the defaults: icon 0 at the origin.
    const dj::SaveMap* map = element.TryGet<dj::SaveMap>();
    _iconIndex = DE::GetInt(map, IconKey, 0);
    SetPosition(eng::Vector3(DE::GetFloat(map, XKey, 0.0f), DE::GetFloat(map, YKey, 0.0f),
                             DE::GetFloat(map, ZKey, 0.0f)));
}

}  // namespace game
