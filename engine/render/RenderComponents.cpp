/*
 * Passes nine component classes to the registry, one templated Register call per class. The
 * classes appear only as template arguments, their definitions coming from the includes above, so
 * registering another component here takes both its include and its own call.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/AdditionalLight.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleField.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/TerrainRenderer.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<DirectionalLight>();
    registry.Register<MeshRenderer>();
    registry.Register<TerrainRenderer>();
    registry.Register<Material>();
    registry.Register<AdditionalLight>();
    registry.Register<ParticleField>();
    registry.Register<SceneRenderSettings>();
    registry.Register<ScreenPass>();
}

}  // namespace eng
