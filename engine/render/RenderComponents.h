#pragma once

namespace eng {

class ComponentRegistry;

// Lets content files name Camera, DirectionalLight, MeshRenderer and TerrainRenderer.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
