#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"

namespace eng {

class Collider;
class PhysicsWorld;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
};

// Implemented by components that want to hear trigger contacts of the colliders on their object. Only
// listeners that are active and enabled hear them.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
};

// A shape on a scene object that queries and trigger contacts see while it is active and enabled. It uses
// its transform's world position, rotation and scale; the physics world reads them once a frame, once a
// fixed step and on PhysicsWorld::SyncTransforms (the movers keep their own colliders current).
class Collider : public Component {
    int _layer = 0;
    std::string _tag = "Untagged";
    bool _isTrigger = false;

public:
    void VisitFields(FieldVisitor& visitor) override;
    std::uint32_t KindBits() const override { return component_kind::kCollider; }

    int Layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // The shape as the transform stands now.
    virtual WorldShape ComputeWorldShape() const = 0;
    Aabb WorldBounds() const { return ComputeWorldShape().Bounds(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Checks the serialised fields before the collider joins the physics world.
    virtual void PrepareShape() {}
    // A shape field changed: a registered collider takes its new shape at once.
    void ShapeChanged();

    // The transform's world position, rotation and absolute scale, composed down the parent chain. A
    // parent scaled unevenly under a turned child would skew it; colliders take the nearest unskewed pose.
    struct Pose {
        Vector3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        Vector3 Point(Vector3 local) const { return position + rotation * (scale * local); }
    };
    Pose WorldPose() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _physics = nullptr;
    int _proxy = -1;
};

class BoxCollider : public Collider {
    ENG_COMPONENT("BoxCollider")
    Vector3 _center{0.0f};
    Vector3 _size{1.0f};

public:
    void VisitFields(FieldVisitor& visitor) override;

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    WorldShape ComputeWorldShape() const override;
};

class SphereCollider : public Collider {
    ENG_COMPONENT("SphereCollider")
    Vector3 _center{0.0f};
    float _radius = 0.5f;

public:
    void VisitFields(FieldVisitor& visitor) override;

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    WorldShape ComputeWorldShape() const override;
};

// Along the object's local Y axis; the height includes both caps.
class CapsuleCollider : public Collider {
    ENG_COMPONENT("CapsuleCollider")
    Vector3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;

public:
    void VisitFields(FieldVisitor& visitor) override;

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    WorldShape ComputeWorldShape() const override;
};

}  // namespace eng
