#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;
class MiningSource;
class MiningSourcesSystem;

// One area of the sea floor: optional visuals for the qualities that allow them, and, when it respawns
// resources, one collected source of its list made collectable again every cooldown.
class Biome : public eng::Component {
    ENG_COMPONENT("Biome")
    eng::SceneObject* _additionalVisualRoot = nullptr;
    bool _isRespawningMiningSources = false;
    int _respawnCooldown = 300;
    std::vector<MiningSource*> _miningSourcesToRespawn;
    int _respawnTimer = 0;
    MiningSourcesSystem* _miningSourcesSystem = nullptr;

public:
    static constexpr int RandomTries = 10;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame() { _respawnTimer = _respawnCooldown; }
    void PerSecondProcess();
    void SetAdditionalVisualsVisibility(bool isVisible);
    void RespawnOneSource();
    MiningSource* GetRandomCollectedMiningSource() const;

    // What a scene sets, for a biome built in code.
    void Setup(bool isRespawningMiningSources, int respawnCooldown, std::vector<MiningSource*> sources) {
        _isRespawningMiningSources = isRespawningMiningSources;
        _respawnCooldown = respawnCooldown;
        _miningSourcesToRespawn = std::move(sources);
    }
    int RespawnTimer() const { return _respawnTimer; }
    bool IsRespawningMiningSources() const { return _isRespawningMiningSources; }
};

// A set of biomes placed together in the scene.
class BiomesGroup : public eng::Component {
    ENG_COMPONENT("BiomesGroup")
    std::vector<Biome*> _biomes;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    const std::vector<Biome*>& Biomes() const { return _biomes; }
};

}  // namespace game
