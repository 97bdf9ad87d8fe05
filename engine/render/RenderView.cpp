/*
 * Builds the description of one frame from a world's services and registered components. Build
 * empties the reused frame, copies scene settings and lights, then picks a camera and makes a
 * frustum from its matrices. Terrains, meshes and particle fields are tested against that frustum
 * as bounding spheres, and the surviving meshes are sorted for drawing. Without a camera Build
 * stops after the lights, so the settings are still filled in but no geometry is.
 */
#include "engine/render/RenderView.h"

#include <algorithm>

#include "engine/render/AdditionalLight.h"
#include "engine/render/BakedMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleField.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// The first three columns hold the object's axes in world space, so their lengths are its scales.
// Taking the largest keeps a bounding sphere big enough under uneven scale: scales 1, 3 and 2 turn
// a radius of 0.5 into 1.5.
float LargestScale(const glm::mat4& m) {
    const float x = glm::length(Vector3(m[0]));
    const float y = glm::length(Vector3(m[1]));
    const float z = glm::length(Vector3(m[2]));
    return std::max(x, std::max(y, z));
}

// Equal items compare false both ways, which lets the sort leave ties alone. Depth counts only
// within one transparent queue: there an item at depth 30 goes before one at 10, while solid items
// keep their order.
bool DrawsBefore(const RenderItem& a, const RenderItem& b) {
    if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
    return QueueKind(a.renderQueue) == RenderQueueKind::Transparent && a.viewDepth > b.viewDepth;
}

// Items arrive in waking order and most share a queue, so an insertion sort runs nearly straight through,
// keeps ties in waking order and needs no scratch memory.
void SortForDrawing(std::vector<RenderItem>& items) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Everything before i is already sorted, so the item moves forward only until its
        // neighbour need not follow it. Queues 2000, 3000, 2000 take a single swap.
        for (std::size_t j = i; j > 0 && DrawsBefore(items[j], items[j - 1]); --j) std::swap(items[j - 1], items[j]);
    }
}

}  // namespace

// Clearing the vectors keeps their capacity for the next frame. Fog, colours, light count and
// depth copy mode are not reset here; Build overwrites them before its first return.
void RenderFrame::Clear() {
    hasCamera = false;
    camera = RenderCamera{};
    lights.clear();
    additionalLights.clear();
    particleFields.clear();
    screenPasses.clear();
    skybox = nullptr;
    globals = nullptr;
    terrains.clear();
    items.clear();
    instancedDraws.clear();
    culledCount = 0;
}

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes a matrix by column first, so each row is gathered across the four columns.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. Each half of that
    // is one plane: x >= -w becomes dot(row3 + row0, p) >= 0.
    _planes[0] = row3 + row0;
    _planes[1] = row3 - row0;
    _planes[2] = row3 + row1;
    _planes[3] = row3 - row1;
    _planes[4] = row3 + row2;
    _planes[5] = row3 - row2;
    for (glm::vec4& plane : _planes) {
        const float length = glm::length(Vector3(plane));
        // Dividing w along with the normal makes the plane equation give a distance: (2, 0, 0, 6)
        // becomes (1, 0, 0, 3). A zero normal is left as it is, avoiding a division by zero.
        if (length > 0.0f) plane /= length;
    }
}

// Rejects only a sphere wholly behind one plane. With radius 2, a centre 1.5 behind a plane is
// kept and one 2.5 behind is culled.
bool Frustum::IntersectsSphere(Vector3 centre, float radius) const {
    for (const glm::vec4& plane : _planes)
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
    return true;
}

bool Frustum::IntersectsBox(Vector3 centre, Vector3 size) const {
    const Vector3 half = glm::abs(size) * 0.5f;
    for (const glm::vec4& plane : _planes) {
        // How far the box extends along the plane's normal, which then serves as a sphere's radius
        // would. Half extents (1, 2, 3) against normal (0.6, 0.8, 0) reach 0.6 + 1.6 = 2.2.
        const float reach = glm::dot(half, glm::abs(Vector3(plane)));
        if (glm::dot(Vector3(plane), centre) + plane.w < -reach) return false;
    }
    return true;
}

Camera* RenderView::ActiveCamera(World& world) {
    Camera* best = nullptr;
    for (Camera* camera : world.Service<RenderRegistry>().Cameras()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (!best || camera->Depth() > best->Depth()) best = camera;
    }
    return best;
}

// The returned reference is to the view's own frame, so the next Build overwrites it.
const RenderFrame& RenderView::Build(World& world, float aspect) {
    _frame.Clear();
    const RenderSettings& settings = world.Service<RenderSettings>();
    const RenderRegistry& registry = world.Service<RenderRegistry>();
    _frame.fogEnabled = settings.IsFogEnabled();
    _frame.fogColor = settings.FogColor();
    _frame.fogDensity = settings.FogDensity();
    _frame.ambientColor = settings.AmbientColor();
    _frame.skyColor = settings.SkyColor();
    _frame.additionalLightsCount = settings.AdditionalLightsCount();
    // The sky colour is the default; a camera that clears to a solid colour replaces it below.
    _frame.clearColor = settings.SkyColor();
    _frame.depthCopyMode = static_cast<int>(settings.GetDepthCopyMode());
    _frame.skybox = settings.Skybox();
    ShaderGlobals& globals = world.Service<ShaderGlobals>();
    // The frame carries only a pointer to the globals, so the time has to be set before a backend
    // draws from them.
    globals.SetTime(world.GetClock().Time());
    _frame.globals = &globals;
    for (const DirectionalLight* light : registry.Lights()) {
        if (!light->IsActiveAndEnabled()) continue;
        _frame.lights.push_back({light->Direction(), Vector3(light->Color()), light->Intensity(), light,
                                 light == settings.Sun()});
    }
    for (const AdditionalLight* light : registry.AdditionalLights()) {
        if (!light->IsActiveAndEnabled()) continue;
        const Transform& transform = light->Object().GetTransform();
        _frame.additionalLights.push_back({static_cast<int>(light->Type()), transform.Position(),
                                           transform.Forward(), Vector3(light->Color()), light->Intensity(),
                                           light->Range(), light->SpotAngle()});
    }

    const Camera* camera = ActiveCamera(world);
    if (!camera) return _frame;
    _frame.hasCamera = true;
    RenderCamera& view = _frame.camera;
    view.camera = camera;
    // A zero or negative aspect, or NaN, falls back to 1 before it reaches the projection.
    view.aspect = aspect > 0.0f ? aspect : 1.0f;
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix(view.aspect);
    view.viewProjection = view.projection * view.view;
    view.position = camera->Object().GetTransform().Position();
    view.forward = camera->Object().GetTransform().Forward();
    view.nearClip = camera->NearClip();
    view.farClip = camera->FarClip();
    if (camera->ClearFlags() == CameraClearFlags::SolidColor) _frame.clearColor = camera->BackgroundColor();

    const Frustum frustum(view.viewProjection);
    for (const TerrainRenderer* terrain : registry.Terrains()) {
        if (!terrain->IsActiveAndEnabled() || !terrain->IsValid()) continue;
        // Inside this loop the name hides the World parameter; the mesh loop below does the same.
        const glm::mat4 world = terrain->Object().GetTransform().LocalToWorld();
        const Vector3 centre = Vector3(world * glm::vec4(terrain->LocalBoundsCentre(), 1.0f));
        if (!frustum.IntersectsSphere(centre, terrain->LocalBoundsRadius() * LargestScale(world))) {
            ++_frame.culledCount;
            continue;
        }
        _frame.terrains.push_back({terrain, terrain->Revision(), terrain->Color(), terrain->GetMaterial(), world});
    }

    for (const MeshRenderer* mesh : registry.Meshes()) {
        if (!mesh->IsActiveAndEnabled()) continue;
        const glm::mat4 world = mesh->Object().GetTransform().LocalToWorld();
        // The translation column: a mesh's sphere is centred on its object's origin, unlike a
        // terrain's, which has its own local centre.
        const Vector3 centre = Vector3(world[3]);
        // The sea's surface reaches the horizon whatever its plane's size, and the backend needs its height
        // to know whether the eye is under water.
        if (!mesh->IsSurface() && !frustum.IntersectsSphere(centre, mesh->LocalBoundingRadius() * LargestScale(world))) {
            ++_frame.culledCount;
            continue;
        }
        RenderItem item;
        item.renderer = mesh;
        item.shape = mesh->Shape();
        item.color = mesh->Color();
        item.size = mesh->Size();
        item.surface = mesh->IsSurface();
        item.translucent = mesh->IsTranslucent();
        item.material = mesh->GetMaterial();
        item.renderQueue = mesh->GetRenderQueue();
        item.world = world;
        item.viewDepth = glm::dot(centre - view.position, view.forward);
        _frame.items.push_back(item);
    }
    SortForDrawing(_frame.items);
    const auto& instanced = world.Service<InstancedDrawQueue>().CurrentDraws();
    // Copied as queued: these draws are neither culled nor sorted here.
    _frame.instancedDraws.assign(instanced.begin(), instanced.end());
    for (const ScreenPass* pass : registry.ScreenPasses()) {
        if (!pass->IsActiveAndEnabled() || !pass->GetMaterial()) continue;
        // An eye exactly at the threshold gets no pass: with a threshold of 0, y = -1 draws it and
        // y = 0 does not.
        if (!(view.position.y < pass->CameraBelowY())) continue;
        _frame.screenPasses.push_back(pass->GetMaterial());
    }

    for (const ParticleField* field : registry.ParticleFields()) {
        if (!field->IsActiveAndEnabled() || field->Count() == 0) continue;
        const Vector3 centre = field->Centre();
        // Half the box's diagonal is the radius of the sphere around it: a 6 by 2 by 3 box has
        // diagonal 7, so radius 3.5.
        if (!frustum.IntersectsSphere(centre, glm::length(field->BoxSize()) * 0.5f)) {
            ++_frame.culledCount;
            continue;
        }
        _frame.particleFields.push_back({field, centre, field->BoxSize(), field->Count(), field->ParticleSize(),
                                         field->Color(), field->GetMaterial()});
    }
    return _frame;
}

}  // namespace eng
