/*
 * Holds gameplay back until the first cutscene is over. ShowNewGameCutscene starts it,
 * PerFrameProcess drives it while it plays, and FinishFirstCutscene records it as shown and
 * activates gameplay. The shown flag is the only state that is saved.
 */
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

using DE = zenk::game::dictionary_json::DictionaryExtensions;

void CutsceneSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_firstCutscene", _firstCutscene);
}

void CutsceneSystem::PreInit() {
    if (_firstCutscene) _firstCutscene->PreInit();
}

void CutsceneSystem::Init(Game& game) {
    _game = &game;
    if (_firstCutscene)
        _firstCutscene->Init(game);
    else
        eng::Log::Error("CutsceneSystem. The first cutscene is not set");
}

void CutsceneSystem::PerFrameProcess(float deltaTime) {
    // IsPlaying is true only with a cutscene set, so the pointer needs no separate check.
    if (IsPlaying()) _firstCutscene->PerFrameProcess(deltaTime);
}

bool CutsceneSystem::IsPlaying() const {
    return !_isFirstCutsceneShown && _firstCutscene && _firstCutscene->IsPlaying();
}

void CutsceneSystem::ShowNewGameCutscene(bool isNewGame) {
    // Stored because gameplay may be activated much later, when FinishFirstCutscene passes the
    // value on.
    _isNewGame = isNewGame;
    if (_firstCutscene) {
        _firstCutscene->ShowCutscene();
        return;
    }
    // Without the intro in the scene the gate must not hold the game forever.
    FinishFirstCutscene();
}

void CutsceneSystem::FinishFirstCutscene() {
    // Set before gameplay is activated, so IsPlaying already answers false to anything that asks
    // during that call.
    _isFirstCutsceneShown = true;
    if (_game) _game->ActivateGameplay(_isNewGame);
}

void CutsceneSystem::ForceCloseCutscene() {
    if (_firstCutscene && _firstCutscene->IsPlaying()) _firstCutscene->FinishCutscene();
}

zenk::game::dictionary_json::SaveMap CutsceneSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    DE::SetBool(map, "FCS", _isFirstCutsceneShown, false, true);
    return map;
}

void CutsceneSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _isFirstCutsceneShown = DE::GetBool(map, "FCS", false);
}

}  // namespace game
