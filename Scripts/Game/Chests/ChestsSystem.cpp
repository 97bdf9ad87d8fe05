/*
 * Passes setup, item and save calls on to the one main storage chest set through the scene field.
 * Init has to run before items are added or loaded, because the chest creates its collection
 * there. Without a chest, Init logs an error and the other calls do nothing, so the saved map has
 * no "MainChest" entry.
 */
#include "Scripts/Game/Chests/ChestsSystem.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

void ChestsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_mainStorageChest", _mainStorageChest);
}

void ChestsSystem::Init(Game& game) {
    if (!_mainStorageChest) {
        eng::Log::Error("ChestsSystem. No main storage chest in the scene");
        return;
    }
    _mainStorageChest->Init(game);
}

void ChestsSystem::RemoveAllItemsFromMainStorageChest() {
    if (_mainStorageChest) _mainStorageChest->RemoveAllItems();
}

void ChestsSystem::AddItemToMainStorageChest(const eng::ItemDefinition& item, int amount) {
    // The chest logs what does not fit; the amount it returns is not passed on to the caller.
    if (_mainStorageChest) _mainStorageChest->AddItem(eng::ItemInfo{&item, amount});
}

dj::SaveMap ChestsSystem::SaveToDictionary() const {
    dj::SaveMap map;
    if (_mainStorageChest) DE::SetDictionary(map, "MainChest", _mainStorageChest->SaveToDictionary());
    return map;
}

void ChestsSystem::LoadFromDictionary(const dj::SaveMap* map) {
    if (_mainStorageChest) _mainStorageChest->LoadFromDictionary(DE::GetDictionary(map, "MainChest"));
}

}  // namespace game
