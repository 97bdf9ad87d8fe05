#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class FirstCutscene;
class Game;

// Whether this save has shown its intro; the intro itself is FirstCutscene's.
class CutsceneSystem : public eng::Component {
    ENG_COMPONENT("CutsceneSystem")
    FirstCutscene* _firstCutscene = nullptr;
    bool _isFirstCutsceneShown = false;
    Game* _game = nullptr;
    bool _isNewGame = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void PreInit();
    void Init(Game& game);
    // Runs while the gameplay is paused too: the sky keeps turning during the intro.
    void PerFrameProcess(float deltaTime);
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    bool IsPlaying() const;
    bool IsFirstCutsceneShown() const { return _isFirstCutsceneShown; }
    FirstCutscene* GetFirstCutscene() const { return _firstCutscene; }

    void ShowNewGameCutscene(bool isNewGame);
    // The intro's end: shown, then the start gates run again.
    void FinishFirstCutscene();
    // A cloud load ends a playing intro the normal way.
    void ForceCloseCutscene();
};

}  // namespace game
