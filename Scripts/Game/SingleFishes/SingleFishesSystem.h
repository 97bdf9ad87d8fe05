#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/SingleFishes/SingleFishTypes.h"
#include "engine/scene/Component.h"

namespace eng {
struct ItemInfo;
}

namespace game {

class Game;
class SingleFish;
class SingleFishesArea;
class SingleFishesAreasGroup;

// Owns the solitary fish's areas, ticks every fish, performs catches and counts them (section "SI").
class SingleFishesSystem : public eng::Component {
    ENG_COMPONENT("SingleFishesSystem")
    std::vector<SingleFishesAreasGroup*> _groups;
    std::vector<SingleFishesArea*> _allAreas;
    int _catchesCount = 0;
    SingleFishWorld _world;
    std::function<bool(const eng::ItemInfo&)> _tryCollectItem;
    std::function<void(std::string_view, std::string_view)> _logGameEvent;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // The set-up without a game: the fish see the given world and catches go through the two callbacks.
    void InitWith(SingleFishWorld world, std::function<bool(const eng::ItemInfo&)> tryCollectItem,
                  std::function<void(std::string_view, std::string_view)> logGameEvent);
    void PerFrameProcess(float deltaTime);
    void PerSecondProcess();
    void CatchFish(const eng::ItemInfo& itemInfo, SingleFish* fish);

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    int CatchesCount() const { return _catchesCount; }
    const std::vector<SingleFishesArea*>& AllAreas() const { return _allAreas; }
    const SingleFishWorld& World() const { return _world; }
    void SetGroups(std::vector<SingleFishesAreasGroup*> groups) { _groups = std::move(groups); }
};

}  // namespace game
