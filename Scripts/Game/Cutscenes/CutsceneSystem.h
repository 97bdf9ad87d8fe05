#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class CutsceneSystem : public eng::Component {
    ENG_COMPONENT("CutsceneSystem")
    Game* _game = nullptr;
    eng::SceneObject* _cutsceneRoot = nullptr;
    bool _isPlaying = false;
    bool _isFirstCutsceneShown = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PreInit();
    void PerFrameProcess(float deltaTime) {}
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    bool IsPlaying() const { return _isPlaying; }
    bool IsFirstCutsceneShown() const { return _isFirstCutsceneShown; }
    // Ends a playing cutscene the normal way (a cloud load does this).
    void ForceClose();
    void ShowNewGameCutscene(bool isNewGame);
    // Stands in for the timeline until cutscenes are built.
    void SetPlayingForTests(bool isPlaying) { _isPlaying = isPlaying; }
};

}  // namespace game
