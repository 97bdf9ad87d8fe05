#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/render/BakedMesh.h"
#include "engine/scene/Component.h"

namespace eng {
class Animator;
}

namespace game {

// Draws a solitary fish as its kind's baked model, posed by the fish's animator: the swim clip at the
// animator's phase and speed, the attack clip while its "Attacking" trigger plays.
class SingleFishModel : public eng::Component {
    ENG_COMPONENT("SingleFishModel")
    std::string _mesh;
    eng::BakedMeshAnimation* _swimClip = nullptr;
    eng::BakedMeshAnimation* _attackClip = nullptr;
    eng::Animator* _animator = nullptr;
    eng::Vector3 _size{1.0f};
    eng::Vector4 _color{1.0f};

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // The vectors of this frame, as the draw hands them on (tests read them).
    const eng::Vector4* Vectors() const { return _vectors; }
    bool IsAttacking() const { return _attacking; }

protected:
    void LateUpdate(float deltaTime) override;

private:
    bool Prepare();

    bool _prepared = false;
    bool _ready = false;
    const eng::BakedMesh* _meshData = nullptr;
    std::unique_ptr<eng::Texture2DArray> _textures;
    eng::InstancedMaterial _material;
    glm::mat4 _matrix{1.0f};
    eng::Vector4 _vectors[7] = {};
    bool _attacking = false;
};

}  // namespace game
