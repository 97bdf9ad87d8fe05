/*
 * Owns the deployed beacons and keeps three things in step for each: its entry in the list, its
 * view in the scene and its location pointer. Deploying trades an inventory item for a beacon, and
 * picking up trades it back; in both, the inventory step comes first and a refusal there leaves
 * the scene unchanged. Pointers are keyed by the view object, so they must be removed while the
 * view still exists. Init comes before the rest, and PostStartGame after a load, because loading
 * itself adds no pointers.
 */
#include "Scripts/Game/Beacons/BeaconSystem.h"

#include <array>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Beacons/Beacon.h"
#include "Scripts/Game/Beacons/BeaconView.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BeaconWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {
constexpr std::string_view BeaconsKey = "Beacons";
}  // namespace

// Defined here, where Beacon is a complete type, because destroying a unique_ptr to it requires
// that.
BeaconSystem::BeaconSystem() = default;
BeaconSystem::~BeaconSystem() = default;

void BeaconSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_beaconItemDefinition", _beaconItemDefinition);
    visitor.Field("_beaconViewTemplate", _beaconViewTemplate);
    visitor.Field("_beaconDeployDistance", _beaconDeployDistance);
    visitor.Field("_beaconRadius", _beaconRadius);
    visitor.Field("_beaconObstaclesLayerMask", _beaconObstaclesLayerMask);
    visitor.Field("_icons", _icons);
}

void BeaconSystem::Init(Game& game) {
    _game = &game;
    std::vector<std::string> unknown;
    // Names that match no layer are collected and logged.
    _obstaclesMask = eng::Layers::MaskFromNames(_beaconObstaclesLayerMask, &unknown);
    for (const std::string& name : unknown)
        eng::Log::Error(fmt::format("BeaconSystem. Unknown obstacle layer '{}'", name));
    if (!_beaconViewTemplate) eng::Log::Error("BeaconSystem. No beacon view template");
}

void BeaconSystem::PostStartGame() {
    LocationPointerSystem* pointers = _game ? _game->GetLocationPointerSystem() : nullptr;
    if (!pointers) return;
    // Beacons that came from a save get their pointers here; one deployed later gets its own in
    // TryDeployBeacon.
    for (const auto& beacon : _beacons)
        pointers->AddLocationPointer(beacon->ViewObject(), GetIcon(beacon->IconIndex()));
}

// Keeps a beacon between floor and surface. With terrain at -20, surface at 0 and radius 0.5, a
// height of 3 becomes -0.5, -22 becomes -19.5, and -5 stays. The floor is tested last, so it wins
// where the water is too shallow for both.
float BeaconSystem::ClampDeployHeight(float y, float terrainHeight, float surfaceHeight, float radius) {
    if (y > surfaceHeight) y = surfaceHeight - radius;
    if (y < terrainHeight) y = terrainHeight + radius;
    return y;
}

bool BeaconSystem::HasObstacles(eng::Vector3 center) const {
    // The floor has its own rule above; only what stands on it blocks.
    std::array<eng::Collider*, 16> hits{};
    const int count = GetWorld().Service<eng::PhysicsWorld>().OverlapSphereNonAlloc(
        center, _beaconRadius, _obstaclesMask, hits, false);
    // A heightfield hit is the terrain itself and is passed over; a single hit of another kind is
    // enough to refuse the place.
    for (int i = 0; i < count; ++i)
        if (!dynamic_cast<const eng::HeightfieldCollider*>(hits[static_cast<std::size_t>(i)])) return true;
    return false;
}

void BeaconSystem::ShowNoBeaconInInventory() const {
    UISystem* ui = _game ? _game->GetUI() : nullptr;
    if (ui && ui->GetShortMessagesSystem()) ui->GetShortMessagesSystem()->ShowNoBeaconInInventory();
}

// Nothing is taken from the inventory until the camera is found and the place is accepted, so each
// earlier return leaves the player's items as they were.
bool BeaconSystem::TryDeployBeacon() {
    if (!_game) return false;
    Player* player = _game->GetPlayer();
    PlayerInventory* inventory = player ? player->Inventory() : nullptr;
    if (!inventory || !inventory->HasItemUsableTypeInInventory(ItemUsableType::Beacon)) {
        ShowNoBeaconInInventory();
        return false;
    }
    PlayerCharacterSystem* bodies = _game->GetPlayerCharacterSystem();
    eng::SceneObject* camera = bodies ? bodies->CameraTransform() : nullptr;
    if (!camera) return false;
    const eng::Transform& view = camera->GetTransform();
    // The spot lies straight ahead of the camera, so looking up or down moves it vertically too;
    // the clamp below corrects the height.
    const eng::Vector3 p = view.Position() + view.Forward() * _beaconDeployDistance;
    TerrainSystem* terrain = _game->GetTerrainSystem();
    WaterSystem* water = _game->GetWaterSystem();
    // Without terrain or water the limit falls back to the point's own height, which makes that
    // side of the clamp do nothing.
    const float h = terrain ? terrain->GetTerrainHeight(p) : p.y;
    const float s = water && water->WaterSurface() ? water->WaterSurface()->Height() : p.y;
    const eng::Vector3 position(p.x, ClampDeployHeight(p.y, h, s, _beaconRadius), p.z);
    if (HasObstacles(position)) {
        UISystem* ui = _game->GetUI();
        if (ui && ui->GetShortMessagesSystem())
            ui->GetShortMessagesSystem()->ShowCantDeployBeaconBecauseObstacles();
        return false;
    }
    // One beacon out of the carried collections, and only what really came out is deployed: an equipped
    // beacon cannot be taken out, and a whole stack must not go for one beacon.
    eng::ItemInfo one = inventory->GetUsableItemInCarriedCollections(ItemUsableType::Beacon);
    one.amount = 1;
    // The count removed decides, not the earlier check, which may also have been met by an
    // equipped beacon.
    if (!one.item || inventory->RemoveItemFromInventory(one) != 1) {
        ShowNoBeaconInInventory();
        return false;
    }
    Beacon& beacon = AddBeacon();
    // The view stands at its final place before the pointer that follows it is added.
    beacon.SetPosition(position);
    // A new beacon has icon index 0, so its pointer starts with the same icon.
    if (LocationPointerSystem* pointers = _game->GetLocationPointerSystem())
        pointers->AddLocationPointer(beacon.ViewObject(), GetIcon(0));
    eng::Log::Info(fmt::format("BeaconSystem. Beacon deployed at ({:.1f}, {:.1f}, {:.1f})", position.x,
                               position.y, position.z));
    WindowsSystem* windows = _game->GetUI() ? _game->GetUI()->GetWindowsSystem() : nullptr;
    if (windows) {
        // An open inventory window is asked to close before the beacon window is shown.
        if (InventoryWindow* inventoryWindow = windows->GetInventoryWindow();
            inventoryWindow && inventoryWindow->IsShowing())
            inventoryWindow->TryClose();
        if (BeaconWindow* window = windows->GetBeaconWindow()) window->Show(beacon, false);
    }
    return true;
}

bool BeaconSystem::TryUndeployBeacon(Beacon& beacon) {
    if (!_game || !_game->GetPlayer() || !_game->GetPlayer()->Inventory()) return false;
    const eng::ItemDefinition* item =
        GetWorld().Service<eng::ItemRegistry>().FindItem(std::string_view(_beaconItemDefinition));
    if (!item) {
        eng::Log::Error(fmt::format("BeaconSystem. No item '{}' to give back", _beaconItemDefinition));
        return false;
    }
    eng::ItemInfo info;
    info.item = item;
    info.amount = 1;
    // A full inventory says so itself and the beacon stays where it is.
    if (!_game->GetPlayer()->Inventory()->TryAddItemToInventory(info, true)) return false;
    // Looks the beacon up by address, since the caller holds a reference and not an index.
    const auto found =
        std::find_if(_beacons.begin(), _beacons.end(),
                     [&beacon](const std::unique_ptr<Beacon>& b) { return b.get() == &beacon; });
    if (found == _beacons.end()) return true;
    // Ownership moves out of the list before the erase, so the beacon outlives its slot and its
    // view can still be used to find the pointer.
    std::unique_ptr<Beacon> owned = std::move(*found);
    _beacons.erase(found);
    if (LocationPointerSystem* pointers = _game->GetLocationPointerSystem())
        pointers->RemoveLocationPointer(owned->ViewObject());
    // Comes after the pointer's removal, because ViewObject is null from here on.
    owned->DestroyView();
    eng::Log::Info("BeaconSystem. Beacon picked up");
    return true;
}

void BeaconSystem::ChangeBeaconIcon(Beacon& beacon, int newIconIndex) {
    beacon.SetIconIndex(newIconIndex);
    // The pointer is found by the view object and changed in place, so it need not be removed and
    // added again.
    if (LocationPointerSystem* pointers = _game ? _game->GetLocationPointerSystem() : nullptr)
        pointers->ChangePointerIcon(beacon.ViewObject(), GetIcon(newIconIndex));
    eng::Log::Info(fmt::format("BeaconSystem. Beacon icon changed to {}", newIconIndex));
}

std::string BeaconSystem::GetIcon(int iconIndex) const {
    // With three icons the valid indices are 0 to 2; -1 or 3 is logged and gives an empty string.
    if (iconIndex < 0 || iconIndex >= static_cast<int>(_icons.size())) {
        eng::Log::Error(fmt::format("Wrong item icon index: {}", iconIndex));
        return {};
    }
    return _icons[static_cast<std::size_t>(iconIndex)];
}

// Shared by deployment and loading. It adds no pointer and leaves the position to the caller. The
// reference it returns stays valid when the list grows, since the list holds pointers, but not
// once the beacon is erased.
Beacon& BeaconSystem::AddBeacon() {
    auto beacon = std::make_unique<Beacon>();
    if (_game) beacon->Init(*_game);
    if (_beaconViewTemplate) {
        // The view is placed under the template's own parent.
        beacon->CreateView(*_beaconViewTemplate, _beaconViewTemplate->Object().Parent());
        if (eng::SceneObject* view = beacon->ViewObject())
            view->SetName("Beacon" + std::to_string(++_viewSerial));
    }
    _beacons.push_back(std::move(beacon));
    return *_beacons.back();
}

dj::SaveMap BeaconSystem::SaveToDictionary() const {
    dj::SaveList list;
    list.reserve(_beacons.size());
    // The saved list keeps the order of _beacons, and loading rebuilds it in that order.
    for (const auto& beacon : _beacons) list.emplace_back(beacon->SaveToDictionary());
    dj::SaveMap map;
    map.Set(BeaconsKey, dj::SaveValue(std::move(list)));
    return map;
}

void BeaconSystem::LoadFromDictionary(const dj::SaveMap* map) {
    // Each pointer goes before its view, so that loads (from the cloud) do not leave dead pointers behind.
    LocationPointerSystem* pointers = _game ? _game->GetLocationPointerSystem() : nullptr;
    for (const auto& beacon : _beacons) {
        if (pointers) pointers->RemoveLocationPointer(beacon->ViewObject());
        // The views have to go before the clear below, which deletes the beacons but not their
        // scene objects.
        beacon->DestroyView();
    }
    _beacons.clear();
    // View names start again from "Beacon1" after each load.
    _viewSerial = 0;
    const dj::SaveList* list = DE::GetCustom<dj::SaveList>(map, BeaconsKey);
    // A save without the list ends here, with the old beacons already gone, so it loads as no
    // beacons at all.
    if (!list) return;
    // AddBeacon makes the view first, which gives the loaded position somewhere to go.
    for (const dj::SaveValue& element : *list) AddBeacon().LoadFromDictionary(element);
}

}  // namespace game
