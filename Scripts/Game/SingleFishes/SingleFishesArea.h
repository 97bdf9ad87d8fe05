#pragma once

#include <vector>

#include "Scripts/Game/SingleFishes/SingleFishTypes.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace game {

class SingleFish;

// The box a fish's home points are drawn in, kept inside the sea's height band.
class FishesAreaVolume : public eng::Component {
    ENG_COMPONENT("FishesAreaVolume")
    float _width = 10.0f;
    float _height = 5.0f;
    float _depth = 5.0f;
    const SingleFishWorld* _world = nullptr;

public:
    static constexpr float TerrainAdditionalHeight = 6.0f;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(const SingleFishWorld* world) { _world = world; }
    eng::Vector3 GetRandomPosition() const;
    void SetSize(float width, float height, float depth) {
        _width = width;
        _height = height;
        _depth = depth;
    }
};

// A home area and the fish that live around it.
class SingleFishesArea : public eng::Component {
    ENG_COMPONENT("SingleFishesArea")
    FishesAreaVolume* _areaVolume = nullptr;
    std::vector<SingleFish*> _fishes;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(const SingleFishWorld* world);
    void PerFrameProcess(float deltaTime);
    void PerSecProcess();
    eng::Vector3 GetRandomHomePosition() const;

    const std::vector<SingleFish*>& Fishes() const { return _fishes; }
    void SetParts(FishesAreaVolume* volume, std::vector<SingleFish*> fishes) {
        _areaVolume = volume;
        _fishes = std::move(fishes);
    }
};

// A group with a seed of its own draws its fish's numbers from its own source, so fish added to the sea
// leave the game's shared sequence, and whatever else draws from it, as it was.
class SingleFishesAreasGroup : public eng::Component {
    ENG_COMPONENT("SingleFishesAreasGroup")
    std::vector<SingleFishesArea*> _areas;
    int _randomSeed = 0;
    eng::SeededRandom _random;
    SingleFishWorld _world;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    const std::vector<SingleFishesArea*>& Areas() const { return _areas; }
    // The world the group's fish see: the shared one, or a copy of it with the group's own source.
    const SingleFishWorld* WorldFor(const SingleFishWorld* shared);
    void SetRandomSeed(int seed) { _randomSeed = seed; }
    void SetAreas(std::vector<SingleFishesArea*> areas) { _areas = std::move(areas); }
};

}  // namespace game
