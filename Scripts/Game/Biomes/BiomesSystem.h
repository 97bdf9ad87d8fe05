#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Biome;
class BiomesGroup;
class Game;
class QualitySystem;

// The biomes of the sea floor: shown only under water, their extra visuals and the decor switched by
// quality, and once a second each respawning biome's countdown.
class BiomesSystem : public eng::Component {
    ENG_COMPONENT("BiomesSystem")
    std::vector<BiomesGroup*> _groups;
    eng::SceneObject* _biomesRoot = nullptr;
    eng::SceneObject* _biomesDecorsRoot = nullptr;
    std::vector<Biome*> _allBiomes;
    QualitySystem* _qualitySystem = nullptr;
    bool _isAdditionalVisualsOn = false;
    bool _isBiomeDecorOn = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void PreInit();
    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess();
    void SetBiomesVisibility(bool isVisible);
    void ApplyQuality(bool force);

    eng::SceneObject* BiomesRoot() const { return _biomesRoot; }
    const std::vector<Biome*>& AllBiomes() const { return _allBiomes; }
};

}  // namespace game
