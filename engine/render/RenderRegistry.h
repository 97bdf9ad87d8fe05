#pragma once

#include <vector>

namespace eng {

class AdditionalLight;
class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleField;
class ScreenPass;
class TerrainRenderer;
class World;

// The render components of a world in the order they woke, so a view walks them without searching the
// scene and ties break the same way every run. Components join in Awake and leave in OnDestroy; whether
// one is drawn is asked each frame.
class RenderRegistry {
public:
    explicit RenderRegistry(World&) {}

    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<DirectionalLight*>& Lights() const { return _lights; }
    const std::vector<MeshRenderer*>& Meshes() const { return _meshes; }
    const std::vector<TerrainRenderer*>& Terrains() const { return _terrains; }
    const std::vector<AdditionalLight*>& AdditionalLights() const { return _additionalLights; }
    const std::vector<ParticleField*>& ParticleFields() const { return _particleFields; }
    const std::vector<ScreenPass*>& ScreenPasses() const { return _screenPasses; }

    void Add(Camera* camera) { _cameras.push_back(camera); }
    void Add(DirectionalLight* light) { _lights.push_back(light); }
    void Add(MeshRenderer* mesh) { _meshes.push_back(mesh); }
    void Add(TerrainRenderer* terrain) { _terrains.push_back(terrain); }
    void Add(AdditionalLight* light) { _additionalLights.push_back(light); }
    void Add(ParticleField* field) { _particleFields.push_back(field); }
    void Add(ScreenPass* pass) { _screenPasses.push_back(pass); }
    void Remove(Camera* camera) { std::erase(_cameras, camera); }
    void Remove(DirectionalLight* light) { std::erase(_lights, light); }
    void Remove(MeshRenderer* mesh) { std::erase(_meshes, mesh); }
    void Remove(TerrainRenderer* terrain) { std::erase(_terrains, terrain); }
    void Remove(AdditionalLight* light) { std::erase(_additionalLights, light); }
    void Remove(ParticleField* field) { std::erase(_particleFields, field); }
    void Remove(ScreenPass* pass) { std::erase(_screenPasses, pass); }

private:
    std::vector<Camera*> _cameras;
    std::vector<DirectionalLight*> _lights;
    std::vector<MeshRenderer*> _meshes;
    std::vector<TerrainRenderer*> _terrains;
    std::vector<AdditionalLight*> _additionalLights;
    std::vector<ParticleField*> _particleFields;
    std::vector<ScreenPass*> _screenPasses;
};

}  // namespace eng
