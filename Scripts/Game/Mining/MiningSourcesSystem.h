#pragma once

#include <functional>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}

namespace game {

class Game;
class MiningSource;
class Player;

// Every mining source of the scene, numbered by its place in the list (its save key); collects them on
// interaction and keeps their states in section "MI".
class MiningSourcesSystem : public eng::Component {
    ENG_COMPONENT("MiningSourcesSystem")
    std::vector<MiningSource*> _miningSources;
    Player* _player = nullptr;
    // Adds the item and amount to the player all or nothing; true when they went in.
    std::function<bool(const eng::ItemDefinition&, int)> _collectItem;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // Numbers the sources and makes them call CollectMiningSource.
    void InitSources();
    void PostStartGame();
    void RefreshMiningSourceVisibility(MiningSource* miningSource);
    void CollectMiningSource(int sourceIndex);

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    const std::vector<MiningSource*>& MiningSources() const { return _miningSources; }
    void SetMiningSources(std::vector<MiningSource*> sources) { _miningSources = std::move(sources); }
    // Where collected items go; Init points it at the player's all-or-nothing collect.
    void SetCollectItem(std::function<bool(const eng::ItemDefinition&, int)> collectItem) {
        _collectItem = std::move(collectItem);
    }

private:
    bool TryCollectItem(const eng::ItemDefinition& item, int amount);
};

}  // namespace game
