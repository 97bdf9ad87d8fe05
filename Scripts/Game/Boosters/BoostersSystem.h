#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/KeptSection.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class BoostersSystem : public eng::Component {
    ENG_COMPONENT("BoostersSystem")

public:
    void PerSecondProcess() {}
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

protected:
    // The game never initialises the boosters, so the placeholder says so when it wakes.
    void Awake() override;

private:
    zenk::game::dictionary_json::KeptSection _keptSection;
};

}  // namespace game
