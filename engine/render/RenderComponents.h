#pragma once

namespace eng {

class ComponentRegistry;

// Lets content files name the render components (cameras, lights, renderers, materials, particle fields,
// the scene's render settings).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
