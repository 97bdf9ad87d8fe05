#include "Scripts/Game/Cutscenes/CutsceneSystem.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

using DE = zenk::game::dictionary_json::DictionaryExtensions;

void CutsceneSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_cutsceneRoot", _cutsceneRoot);
}

void CutsceneSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("CutsceneSystem is a placeholder");
}

void CutsceneSystem::PreInit() {
    SafeSetActive(_cutsceneRoot, false);
}

zenk::game::dictionary_json::SaveMap CutsceneSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    DE::SetBool(map, "FCS", _isFirstCutsceneShown, false, true);
    return map;
}

void CutsceneSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _isFirstCutsceneShown = DE::GetBool(map, "FCS", false);
}

void CutsceneSystem::ForceClose() {
    _isPlaying = false;
}

void CutsceneSystem::ShowNewGameCutscene(bool isNewGame) {
    // Nothing to play yet: the cutscene counts as shown and the gates go on.
    _isFirstCutsceneShown = true;
    if (_game) _game->ActivateGameplay(isNewGame);
}

}  // namespace game
