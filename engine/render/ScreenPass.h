#pragma once

#include <limits>

#include "engine/scene/Component.h"

namespace eng {

class Material;

// A full-screen pass drawn with its material after the solid and alpha-tested queues and before the
// see-through ones (the under-water fog reads the depth there). It draws while its object is active and the
// camera is below `_cameraBelowY`.
class ScreenPass : public Component {
    ENG_COMPONENT("ScreenPass")
    Material* _material = nullptr;
    float _cameraBelowY = std::numeric_limits<float>::infinity();

public:
    void VisitFields(FieldVisitor& visitor) override;

    Material* GetMaterial() const { return _material; }
    void SetMaterial(Material* material) { _material = material; }
    float CameraBelowY() const { return _cameraBelowY; }
    void SetCameraBelowY(float y) { _cameraBelowY = y; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng
