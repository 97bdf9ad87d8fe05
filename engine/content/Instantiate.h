#pragma once

namespace eng {

class ComponentRegistry;
class SceneObject;

// A copy of `original` and its children under `parent` (a root when null): names, active flags, local
// transforms, components with their enabled flags and serialised fields. A reference to an object or a
// component inside the original points at its copy; other references stay as they are. The copies wake
// once every field is filled, as a loaded scene does. A component type the registry does not know is left
// out with an error line.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, const ComponentRegistry& registry);

}  // namespace eng
