/*
 * Groups fish by home area and passes Init and the periodic calls down to them. An area gives each
 * fish its world, the area's position and a callback for new home points, which are drawn in the
 * area's box. A group decides whether its fish share the game's random source or use its own.
 */
#include "Scripts/Game/SingleFishes/SingleFishesArea.h"

#include <glm/glm.hpp>

#include "Scripts/Game/SingleFishes/SingleFish.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void FishesAreaVolume::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_width", _width);
    visitor.Field("_height", _height);
    visitor.Field("_depth", _depth);
}

eng::Vector3 FishesAreaVolume::GetRandomPosition() const {
    const eng::Transform& frame = Object().GetTransform();
    if (!_world) return frame.Position();
    // Separate statements fix the order of the draws, so the same seed gives the same points.
    const float x = _world->RandomRange(-_width / 2.0f, _width / 2.0f);
    const float y = _world->RandomRange(-_height / 2.0f, _height / 2.0f);
    const float z = _world->RandomRange(-_depth / 2.0f, _depth / 2.0f);
    eng::Vector3 point = eng::Vector3(frame.LocalToWorld() * glm::vec4(x, y, z, 1.0f));
    // Clamped last, in world height, so the point can end up above or below the box.
    point.y = _world->ClampHeight(point, TerrainAdditionalHeight);
    return point;
}

void SingleFishesArea::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_areaVolume", _areaVolume);
    visitor.Field("_fishes", _fishes);
}

void SingleFishesArea::Init(const SingleFishWorld* world) {
    if (_areaVolume) _areaVolume->Init(world);
    const eng::Vector3 home = Object().GetTransform().Position();
    for (SingleFish* fish : _fishes) {
        // The callback holds this area's address, so the area must live as long as a fish may call
        // it.
        if (fish) fish->Init(world, home, [this] { return GetRandomHomePosition(); });
    }
}

void SingleFishesArea::PerFrameProcess(float deltaTime) {
    for (SingleFish* fish : _fishes)
        if (fish) fish->PerFrameProcess(deltaTime);
}

void SingleFishesArea::PerSecProcess() {
    for (SingleFish* fish : _fishes)
        if (fish) fish->PerSecProcess();
}

eng::Vector3 SingleFishesArea::GetRandomHomePosition() const {
    return _areaVolume ? _areaVolume->GetRandomPosition() : Object().GetTransform().Position();
}

void SingleFishesAreasGroup::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_areas", _areas);
    visitor.Field("_randomSeed", _randomSeed);
}

const SingleFishWorld* SingleFishesAreasGroup::WorldFor(const SingleFishWorld* shared) {
    if (_randomSeed == 0 || !shared) return shared;
    _world = *shared;
    // Each call starts the sequence afresh. Going through 32 unsigned bits keeps a negative seed
    // from being sign-extended: -1 becomes 4294967295.
    _random.Reseed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(_randomSeed)));
    _world.random = &_random;
    return &_world;
}

}  // namespace game
