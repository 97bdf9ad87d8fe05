#pragma once

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class Camera;
class World;

// A view volume as six planes; a point is inside when it is on the inner side of all of them.
class Frustum {
public:
    // From a GL view-projection matrix (clip depth -1 to 1).
    explicit Frustum(const glm::mat4& viewProjection);
    bool IntersectsSphere(Vector3 centre, float radius) const;
    // An axis-aligned box of full extent `size`; as GeometryUtility.TestPlanesAABB, a box that straddles a
    // corner outside counts as seen.
    bool IntersectsBox(Vector3 centre, Vector3 size) const;
    const glm::vec4* Planes() const { return _planes; }

private:
    // xyz the inward unit normal, w the offset: inside when dot(normal, p) + w >= 0.
    glm::vec4 _planes[6];
};

// Something that draws a built frame: the desktop window, or a recorder in tests.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Submit(const RenderFrame& frame) = 0;
};

// Keeps the last frame it was given, so a test can ask what would have been drawn.
class RecordingRenderBackend final : public RenderBackend {
public:
    void Submit(const RenderFrame& frame) override {
        _last = frame;
        ++_submitted;
    }
    const RenderFrame& LastFrame() const { return _last; }
    int SubmittedCount() const { return _submitted; }

private:
    RenderFrame _last;
    int _submitted = 0;
};

// Turns the world into a frame description: which camera looks, how the scene is lit and fogged, and which
// renderers are in view. Keeps its buffers between frames, so building allocates nothing once warm.
class RenderView {
public:
    // The enabled camera on an active object with the highest depth; of equal depths the one that woke
    // first. Null when there is none.
    static Camera* ActiveCamera(World& world);

    // `aspect` is the view's width over its height.
    const RenderFrame& Build(World& world, float aspect);
    void Render(World& world, float aspect, RenderBackend& backend) { backend.Submit(Build(world, aspect)); }

    const RenderFrame& Frame() const { return _frame; }

private:
    RenderFrame _frame;
};

}  // namespace eng
