#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class QuestsSystem : public eng::Component {
    ENG_COMPONENT("QuestsSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostStartGame();
    void PerFrameProcess() {}
    void PerSecondProcess() {}
    void LateUpdateProcess() {}
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
    // The oxygen-balloon quests keep the day standing still in the home room.
    bool IsActiveQuestPausingDayInRoom() const { return false; }

private:
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
