#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace eng {

class DirectionalLight;
class Material;

// A scene's lighting as its file sets it: copied into the world's RenderSettings when the scene wakes, so
// the systems that change the look later find the scene's own values there.
class SceneRenderSettings : public Component {
    ENG_COMPONENT("SceneRenderSettings")
    Material* _skybox = nullptr;
    DirectionalLight* _sun = nullptr;
    Vector4 _ambientColor{0.35f, 0.40f, 0.45f, 1.0f};
    Vector4 _skyColor{0.52f, 0.74f, 0.90f, 1.0f};
    bool _fogEnabled = false;
    Vector4 _fogColor{0.05f, 0.30f, 0.42f, 1.0f};
    float _fogDensity = 0.02f;
    int _additionalLightsCount = RenderSettings::DefaultAdditionalLightsCount;
    DepthCopyMode _depthCopyMode = DepthCopyMode::AfterTransparents;

public:
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace eng
