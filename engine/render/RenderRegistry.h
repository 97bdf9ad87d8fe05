#pragma once

#include <vector>

namespace eng {

class Camera;
class DirectionalLight;
class MeshRenderer;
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

    void Add(Camera* camera) { _cameras.push_back(camera); }
    void Add(DirectionalLight* light) { _lights.push_back(light); }
    void Add(MeshRenderer* mesh) { _meshes.push_back(mesh); }
    void Add(TerrainRenderer* terrain) { _terrains.push_back(terrain); }
    void Remove(Camera* camera) { std::erase(_cameras, camera); }
    void Remove(DirectionalLight* light) { std::erase(_lights, light); }
    void Remove(MeshRenderer* mesh) { std::erase(_meshes, mesh); }
    void Remove(TerrainRenderer* terrain) { std::erase(_terrains, terrain); }

private:
    std::vector<Camera*> _cameras;
    std::vector<DirectionalLight*> _lights;
    std::vector<MeshRenderer*> _meshes;
    std::vector<TerrainRenderer*> _terrains;
};

}  // namespace eng
