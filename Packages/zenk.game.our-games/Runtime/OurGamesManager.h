#pragma once

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/IUserSystem.h"
#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace zenk::game::our_games {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class OurGamesManager : public eng::Component {
    ENG_COMPONENT("OurGamesManager")

public:
    void PostStartGame();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    void Init(zenk::game::core::IGameLogger* logger, bool checkingRewardTaskProgress,
              zenk::game::core::IUserSystem* userSystem);

private:
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace zenk::game::our_games
