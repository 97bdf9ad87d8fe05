#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"

namespace eng {

class SceneObject;
class Transform;
class World;

// The colliders of a world and the queries on them: world.Service<PhysicsWorld>().
//
// Poses are read from the transforms lazily: once after each frame begins, after each fixed step, when a
// collider joins, and on SyncTransforms. Code that teleports a collider and queries it in the same frame
// calls SyncTransforms first; the movers keep their own object's colliders current.
//
// Trigger contacts are found after every fixed step for each pair where at least one collider is a trigger
// and at least one of the two belongs to a moving body: an object (or a parent of it) with an enabled
// KinematicBody, SwimMovement or CharacterController. Both objects' TriggerListener components hear
// OnTriggerEnter once and OnTriggerExit when the pair separates, or at once when either collider is
// disabled, deactivated or destroyed.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The nearest collider of the mask along the ray; triggers only when asked. A ray starting inside a
    // collider does not hit that collider.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit, bool hitTriggers = false) const;
    // Along the transform's forward from its world position, as a camera looks.
    bool RaycastForward(const Transform& from, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                        bool hitTriggers = false) const;
    // Clear the buffer and fill it with every collider of the mask that touches the shape; the count is
    // returned. The buffer is reused, so a query allocates nothing once it has the capacity.
    int OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& results,
                      bool hitTriggers = true) const;
    // The same into a fixed buffer: at most buffer.size() colliders, in the order the query finds them, the
    // count returned; allocates nothing.
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::uint32_t layerMask, std::span<Collider*> buffer,
                              bool hitTriggers = true) const;
    int OverlapBox(Vector3 center, Vector3 halfExtents, glm::quat rotation, std::uint32_t layerMask,
                   std::vector<Collider*>& results, bool hitTriggers = true) const;

    void SyncTransforms();
    int ColliderCount() const { return static_cast<int>(_proxies.size() - _freeSlots.size()); }

    // What the movers are built from. Colliders on `ignore` and its children, triggers and heightfields are
    // left out of sweeps and push-outs; movers stand on heightfields through RestingHeight instead.
    struct SweepHit {
        Collider* collider = nullptr;
        float fraction = 1.0f;
        // From the obstacle towards the mover at the contact.
        Vector3 normal{0.0f};
        // The face touched: on a box edge, the face that points most upwards, so that a step's edge counts
        // as the floor it is the edge of.
        Vector3 surfaceNormal{0.0f};
    };
    // Moves a round shape (segment a-b swept by radius) along motion and reports where it first comes
    // within `skin` of an obstacle it is moving towards.
    bool SweepRound(Vector3 a, Vector3 b, float radius, Vector3 motion, float skin, std::uint32_t layerMask,
                    const SceneObject* ignore, SweepHit& hit) const;
    // How far the round shape must move to stand `skin` clear of the obstacles it overlaps.
    Vector3 ResolvePenetration(Vector3 a, Vector3 b, float radius, float skin, std::uint32_t layerMask,
                               const SceneObject* ignore) const;
    // The lowest height the centre of a sphere of this radius may take over the heightfields under it.
    bool RestingHeight(Vector3 center, float radius, std::uint32_t layerMask, const SceneObject* ignore,
                       float& height, Vector3& normal) const;
    // Re-reads the poses of the colliders on the object and its children.
    void SyncObject(SceneObject& object);

private:
    friend class Collider;
    friend class KinematicBody;

    struct Proxy {
        Collider* collider = nullptr;
        std::uint32_t id = 0;
        WorldShape shape;
        Aabb bounds;
        bool large = false;
        bool switched = false;
        bool moving = false;
        const SceneObject* body = nullptr;
        // The contact round in which the shape last changed (or the collider joined).
        std::uint64_t changedIn = 0;
    };
    // The bounds ride along with the key, so that a search reads one run of memory, not a proxy each.
    struct SortEntry {
        float minX;
        int slot;
        float minY, minZ;
        Vector3 max;
        static SortEntry Of(const Aabb& bounds, int slot) {
            return {bounds.min.x, slot, bounds.min.y, bounds.min.z, bounds.max};
        }
        // As Aabb::Overlaps, the entry's bounds against the box.
        bool Overlaps(const Aabb& box) const {
            return minX <= box.max.x && max.x >= box.min.x && minY <= box.max.y && max.y >= box.min.y &&
                   minZ <= box.max.z && max.z >= box.min.z;
        }
    };
    struct Pair {
        std::uint32_t idA, idB;
        int slotA, slotB;
        bool operator<(const Pair& other) const {
            return idA != other.idA ? idA < other.idA : idB < other.idB;
        }
        bool SameAs(const Pair& other) const { return idA == other.idA && idB == other.idB; }
    };
    struct ContactEvent {
        Pair pair;
        bool enter;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Refresh(Collider& collider);
    // The collider's trigger flag changed, which its contacts depend on.
    void TriggerChanged(Collider& collider);
    void MarkChanged(int slot) const;
    void BodiesChanged() { _bodiesChanged = true; }

    void EnsureSynced() const;
    void SyncAll() const;
    void UpdateProxy(int slot) const;
    void Place(int slot) const;
    void Displace(int slot) const;
    void Recompute(int slot) const;
    void RefreshBodies() const;
    Collider* Live(int slot, std::uint32_t id) const;
    template <class Fn>
    void ForEachCandidate(const Aabb& box, Fn&& fn) const;

    void RunTriggerContacts();
    void NextRound();
    void AnnounceEnter(const Pair& pair);

    World& _world;
    EventHandle _frameHandle = 0;
    EventHandle _stepHandle = 0;
    std::uint32_t _lastId = 0;
    // Query state refreshed from const queries, hence mutable.
    mutable std::vector<Proxy> _proxies;
    mutable std::vector<SortEntry> _sorted;
    mutable std::vector<int> _large;
    mutable float _maxSmallWidth = 0.0f;
    mutable bool _posesStale = false;
    // Shapes are computed again only for the colliders under objects that moved.
    void RecomputeMoved(SceneObject& object) const;
    mutable bool _bodiesChanged = false;
    mutable int _movingCount = 0;
    // The slots of the moving colliders, in slot order: only they can start or end a trigger contact.
    mutable std::vector<int> _movers;
    std::vector<int> _freeSlots;
    std::vector<Pair> _contacts;
    std::vector<Pair> _found;
    // Trigger contacts are found again only around what changed: a mover whose shape stayed keeps the pairs
    // of the last round with colliders that stayed too, and is tested against those that changed. A change
    // of bodies, or a round skipped, makes the next round find everything afresh.
    mutable std::uint64_t _round = 1;
    mutable std::vector<int> _changed;
    std::vector<Pair> _lastFound;
    bool _lastFoundValid = false;
    std::vector<ContactEvent> _events;
};

}  // namespace eng
