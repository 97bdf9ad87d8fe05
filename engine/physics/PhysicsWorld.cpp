/*
 * Keeps a proxy (shape, world bounds, id) for each registered collider and answers rays, overlaps
 * and sweeps from them. A query brings the proxies up to date through EnsureSynced, picks
 * candidates by their bounds with ForEachCandidate and ends with an exact shape test. Small
 * colliders sit in a list sorted by lowest X, wide ones in _large. After each fixed step
 * RunTriggerContacts compares the pairs overlapping now with _contacts and tells the listeners
 * what changed. Listeners may remove colliders meanwhile, so a pair holds slots with ids, which
 * Live checks.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Colliders wider than this along X are always tested, so that the rest keep a narrow search window.
constexpr float kLargeWidth = 48.0f;
// Rays are cut to this length, so an infinite maxDistance still gives a finite search box. It is
// also half the height of the column in RestingHeight.
constexpr float kRayReach = 1e6f;
constexpr float kParked = 1e30f;
// A gap this close to the skin counts as contact, so a sweep does not spend its iterations on ever
// smaller steps.
constexpr float kSweepTolerance = 1e-4f;
constexpr int kSweepIterations = 32;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Walks up from the collider's object, so a mover also ignores colliders on its own children.
bool IgnoredBy(const Collider& collider, const SceneObject* ignore) {
    if (!ignore) return false;
    for (const SceneObject* node = &collider.Object(); node; node = node->Parent())
        if (node == ignore) return true;
    return false;
}

// The gap between a round mover and an obstacle (negative when they overlap) and the normal pointing from
// the obstacle to the mover.
void RoundGap(const WorldShape& obstacle, Vector3 a, Vector3 b, float radius, float& gap, Vector3& normal,
              Vector3* touched = nullptr) {
    // Anything that is not Round is read as a box below, so callers have to filter out
    // heightfields first.
    if (obstacle.kind == ShapeKind::Round) {
        Vector3 onMover, onObstacle;
        geometry::ClosestSegmentSegment(a, b, obstacle.a, obstacle.b, onMover, onObstacle);
        const Vector3 between = onMover - onObstacle;
        const float length = glm::length(between);
        if (length > 1e-6f) {
            normal = between / length;
        } else {
            // The axes touch or cross, so the closest points give no direction. The level offset
            // between the midpoints is used instead, or straight up when that vanishes too.
            Vector3 away = (a + b) * 0.5f - (obstacle.a + obstacle.b) * 0.5f;
            away.y = 0.0f;
            normal = glm::length(away) > 1e-6f ? glm::normalize(away) : Vector3(0.0f, 1.0f, 0.0f);
        }
        // Two spheres of radius 0.5 with their centres 0.8 apart have a gap of -0.2.
        gap = length - radius - obstacle.radius;
        if (touched) *touched = onObstacle + normal * obstacle.radius;
        return;
    }
    Vector3 onSegment, onBox;
    const float distance = geometry::ClosestSegmentBox(a, b, obstacle.center, obstacle.rotation,
                                                       obstacle.halfExtents, onSegment, onBox);
    if (touched) *touched = onBox;
    if (distance > 1e-6f) {
        normal = (onSegment - onBox) / distance;
        gap = distance - radius;
        return;
    }
    // The axis itself reaches into the box, so the way out is the depth under the nearest face
    // plus the radius: 0.2 deep with radius 0.5 gives a gap of -0.7.
    float depth;
    normal = geometry::BoxPushOut(onSegment, obstacle.center, obstacle.rotation, obstacle.halfExtents, depth);
    gap = -depth - radius;
}

// At an edge or corner of a box the contact normal can be slanted although the faces there are
// not. This finds the faces the touched point lies on and returns the most upward one, so the rim
// of a level floor reports the floor. Round shapes, and points on no face, keep the contact
// normal.
Vector3 SurfaceNormal(const WorldShape& obstacle, Vector3 contactNormal, Vector3 touched) {
    if (obstacle.kind != ShapeKind::Box) return contactNormal;
    const Vector3 local = glm::conjugate(obstacle.rotation) * (touched - obstacle.center);
    const float tolerance = 1e-3f + 1e-4f * glm::length(obstacle.halfExtents);
    Vector3 best = contactNormal;
    bool onFace = false;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(local[i]) < obstacle.halfExtents[i] - tolerance) continue;
        Vector3 face(0.0f);
        face[i] = local[i] < 0.0f ? -1.0f : 1.0f;
        const Vector3 world = obstacle.rotation * face;
        if (!onFace || world.y > best.y) best = world;
        onFace = true;
    }
    return best;
}

// Conservative advancement: the distance between convex shapes moving apart in a straight line is convex
// in time, so stepping by gap / closing speed never passes the contact.
bool SweepAgainst(const WorldShape& obstacle, Vector3 a, Vector3 b, float radius, Vector3 motion, float skin,
                  float& fraction, Vector3& normal, Vector3& touched) {
    // The least approach that counts as closing, scaled to the motion. It also keeps the division
    // by closing away from 0.
    const float still = 1e-6f * glm::length(motion) + 1e-9f;
    float t = 0.0f;
    Vector3 n(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < kSweepIterations; ++i) {
        const Vector3 offset = motion * t;
        float gap;
        RoundGap(obstacle, a + offset, b + offset, radius, gap, n, &touched);
        const float closing = -glm::dot(motion, n);
        // Tested before the gap, so a mover that already touches or overlaps can still leave or
        // slide along.
        if (closing <= still) return false;
        if (gap <= skin + kSweepTolerance) {
            fraction = t;
            normal = n;
            return true;
        }
        // With a gap of 1, a skin of 0.01 and a motion of 2 straight at a face, closing is 2 and t
        // becomes 0.495, where the gap equals the skin.
        t += (gap - skin) / closing;
        if (t > 1.0f) return false;
    }
    // The iterations ran out while still approaching. The steps do not pass the contact, so the t
    // reached is reported as one, at worst a little early.
    fraction = t;
    normal = n;
    return true;
}

// A heightfield is swapped into second place and its collider does the test. The collider pointers
// are read for heightfields only, which is why the overlap queries can pass nullptr for their
// probe.
bool ShapesOverlap(const WorldShape& a, const Collider* colliderA, const WorldShape& b,
                   const Collider* colliderB) {
    if (a.kind == ShapeKind::Heightfield && b.kind == ShapeKind::Heightfield) return false;
    if (a.kind == ShapeKind::Heightfield) return ShapesOverlap(b, colliderB, a, colliderA);
    if (b.kind == ShapeKind::Heightfield) {
        const auto& field = static_cast<const HeightfieldCollider&>(*colliderB);
        return a.kind == ShapeKind::Round ? field.OverlapsRound(a.a, a.b, a.radius)
                                          : field.OverlapsBox(a.center, a.rotation, a.halfExtents);
    }
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box)
        return geometry::BoxesOverlap(a.center, a.rotation, a.halfExtents, b.center, b.rotation,
                                      b.halfExtents);
    if (a.kind == ShapeKind::Round && b.kind == ShapeKind::Round) {
        Vector3 onA, onB;
        geometry::ClosestSegmentSegment(a.a, a.b, b.a, b.b, onA, onB);
        // Compares squares, which saves the root; shapes that just touch count as overlapping.
        const float reach = a.radius + b.radius;
        return glm::dot(onA - onB, onA - onB) <= reach * reach;
    }
    const WorldShape& round = a.kind == ShapeKind::Round ? a : b;
    const WorldShape& box = a.kind == ShapeKind::Round ? b : a;
    Vector3 onSegment, onBox;
    return geometry::ClosestSegmentBox(round.a, round.b, box.center, box.rotation, box.halfExtents, onSegment,
                                       onBox) <= round.radius;
}

// direction has to be unit length for distance to be in world units. A heightfield fills hit
// itself; the other kinds share the code at the end, and a miss leaves hit alone.
bool CastAgainst(const WorldShape& shape, Collider& collider, Vector3 origin, Vector3 direction,
                 float maxDistance, RaycastHit& hit) {
    float distance = 0.0f;
    Vector3 normal(0.0f);
    switch (shape.kind) {
        case ShapeKind::Round: {
            const bool hitRound =
                shape.a == shape.b
                    ? geometry::RaySphere(origin, direction, maxDistance, shape.a, shape.radius, distance)
                    : geometry::RayCapsule(origin, direction, maxDistance, shape.a, shape.b, shape.radius,
                                           distance);
            if (!hitRound) return false;
            const Vector3 point = origin + direction * distance;
            // The normal points from the nearest point of the axis to the hit. If both coincide,
            // which takes a radius near 0, it points back along the ray.
            const Vector3 out = point - geometry::ClosestOnSegment(point, shape.a, shape.b);
            normal = glm::length(out) > 1e-6f ? glm::normalize(out) : -direction;
            break;
        }
        case ShapeKind::Box:
            if (!geometry::RayBox(origin, direction, maxDistance, shape.center, shape.rotation,
                                  shape.halfExtents, distance, normal))
                return false;
            break;
        case ShapeKind::Heightfield:
            return static_cast<const HeightfieldCollider&>(collider).Raycast(origin, direction, maxDistance,
                                                                             hit);
    }
    hit.collider = &collider;
    hit.distance = distance;
    hit.point = origin + direction * distance;
    hit.normal = normal;
    return true;
}

// Reaches the active, enabled listeners on self's own object; parents and children are not told.
void Notify(Collider& self, Collider& other, bool enter) {
    const auto& components = self.Object().Components();
    // By index: a listener may add components while it hears the contact.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        auto* listener = dynamic_cast<TriggerListener*>(component);
        if (!listener || !component->IsActiveAndEnabled()) continue;
        if (enter)
            listener->OnTriggerEnter(other);
        else
            listener->OnTriggerExit(other);
    }
}

// The trigger's own object hears first.
void NotifyBoth(Collider& a, Collider& b, bool enter) {
    // The order flips only when b is the sole trigger; with two triggers, a stays first.
    Collider& first = !a.IsTrigger() && b.IsTrigger() ? b : a;
    Collider& second = &first == &a ? b : a;
    Notify(first, second, enter);
    Notify(second, first, enter);
}

}  // namespace

// A new frame only marks the poses as stale, and the work waits for the first query. Both
// callbacks capture this, so the handles are kept for the destructor to remove them.
PhysicsWorld::PhysicsWorld(World& world) : _world(world) {
    _frameHandle = world.FrameBeganEvent.Add([this] { _posesStale = true; });
    _stepHandle = world.FixedStepEndedEvent.Add([this] { RunTriggerContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
    _world.FrameBeganEvent.Remove(_frameHandle);
    _world.FixedStepEndedEvent.Remove(_stepHandle);
    // Colliders still registered lose their link, so that they do not point to a destroyed world.
    for (Proxy& proxy : _proxies)
        if (proxy.collider) {
            proxy.collider->_proxy = -1;
            proxy.collider->_physics = nullptr;
        }
}

// Calls fn for the slots whose bounds overlap the box, wide ones first and then by lowest X, not
// by distance. fn must not add, move or remove proxies, because both lists are being walked.
template <class Fn>
void PhysicsWorld::ForEachCandidate(const Aabb& box, Fn&& fn) const {
    for (int slot : _large)
        if (_proxies[slot].bounds.Overlaps(box)) fn(slot);
    // Sorted by their lowest X: only entries starting within the widest small collider of the box matter.
    const float from = box.min.x - _maxSmallWidth;
    auto it = std::lower_bound(_sorted.begin(), _sorted.end(), from,
                               [](const SortEntry& entry, float key) { return entry.minX < key; });
    for (; it != _sorted.end() && it->minX <= box.max.x; ++it)
        if (it->Overlaps(box)) fn(it->slot);
}

// Changes the bounds that the sort key comes from, so callers either take the entry out beforehand
// or move it afterwards.
void PhysicsWorld::UpdateProxy(int slot) const {
    Proxy& proxy = _proxies[slot];
    const WorldShape shape = proxy.collider->ComputeWorldShape();
    const WorldShape& old = proxy.shape;
    // A transform set to where it already was changes nothing a contact depends on.
    const bool same = shape.kind == old.kind && shape.a == old.a && shape.b == old.b && shape.radius == old.radius &&
                      shape.center == old.center && shape.rotation == old.rotation &&
                      shape.halfExtents == old.halfExtents;
    // A changedIn of 0 counts as changed too, even when the shape compares equal to the stored
    // one.
    if (!same || proxy.changedIn == 0) MarkChanged(slot);
    proxy.shape = shape;
    proxy.bounds = proxy.shape.Bounds();
    // A transform that is not a number parks its collider far away, where the sorted order still holds.
    if (!Finite(proxy.bounds.min) || !Finite(proxy.bounds.max))
        proxy.bounds = {Vector3(kParked), Vector3(kParked)};
}

// The round number on the proxy keeps a collider that moves many times in one round from being
// listed each time.
void PhysicsWorld::MarkChanged(int slot) const {
    Proxy& proxy = _proxies[slot];
    if (proxy.changedIn == _round) return;
    proxy.changedIn = _round;
    _changed.push_back(slot);
}

// The shape is the same, but being a trigger decides which pairs count, so the collider's pairs
// must be looked at again.
void PhysicsWorld::TriggerChanged(Collider& collider) {
    if (collider._proxy >= 0) MarkChanged(collider._proxy);
}

// Files the slot under its present bounds, so UpdateProxy has to run first. Wide colliders stay
// out of _maxSmallWidth, because one of them would widen the search window of all queries.
void PhysicsWorld::Place(int slot) const {
    Proxy& proxy = _proxies[slot];
    proxy.large = proxy.bounds.max.x - proxy.bounds.min.x > kLargeWidth;
    if (proxy.large) {
        _large.push_back(slot);
        return;
    }
    _maxSmallWidth = std::max(_maxSmallWidth, proxy.bounds.max.x - proxy.bounds.min.x);
    const float key = proxy.bounds.min.x;
    auto it = std::upper_bound(_sorted.begin(), _sorted.end(), key,
                               [](float value, const SortEntry& entry) { return value < entry.minX; });
    _sorted.insert(it, SortEntry::Of(proxy.bounds, slot));
}

// Takes the new shape and moves the entry to where erasing and placing it again would put it (after the
// entries of an equal key), shifting only the entries between its old and new place.
void PhysicsWorld::Recompute(int slot) const {
    Proxy& proxy = _proxies[slot];
    // A wide proxy has no sorted entry to shift, so it is taken out and filed anew, perhaps as a
    // small one this time.
    if (proxy.large) {
        Displace(slot);
        UpdateProxy(slot);
        Place(slot);
        return;
    }
    // Read before UpdateProxy overwrites the bounds, since the entry was filed under this key.
    const float oldKey = proxy.bounds.min.x;
    auto it = std::lower_bound(_sorted.begin(), _sorted.end(), oldKey,
                               [](const SortEntry& entry, float value) { return entry.minX < value; });
    while (it != _sorted.end() && it->minX == oldKey && it->slot != slot) ++it;
    // No entry under its key; Displace can still find it by looking through the whole list.
    if (it == _sorted.end() || it->slot != slot) {
        Displace(slot);
        UpdateProxy(slot);
        Place(slot);
        return;
    }
    UpdateProxy(slot);
    const float width = proxy.bounds.max.x - proxy.bounds.min.x;
    proxy.large = width > kLargeWidth;
    if (proxy.large) {
        _sorted.erase(it);
        _large.push_back(slot);
        return;
    }
    _maxSmallWidth = std::max(_maxSmallWidth, width);
    const float newKey = proxy.bounds.min.x;
    *it = SortEntry::Of(proxy.bounds, slot);
    const auto after = [](float value, const SortEntry& entry) { return value < entry.minX; };
    // The entry already carries its new key, so each search covers only the side it moves to,
    // which is still in order. With keys 1, 4, 7 and the 7 turned into 2, the search over 1, 4
    // stops at 4 and the rotation gives 1, 2, 4.
    if (newKey < oldKey) {
        std::rotate(std::upper_bound(_sorted.begin(), it, newKey, after), it, it + 1);
    } else {
        std::rotate(it, it + 1, std::upper_bound(it + 1, _sorted.end(), newKey, after));
    }
}

// Has to run while the proxy still holds the bounds it was filed with, as they lead to the entry.
// If the key finds nothing, the last line removes it by slot.
void PhysicsWorld::Displace(int slot) const {
    if (_proxies[slot].large) {
        std::erase(_large, slot);
        return;
    }
    // The entries stay sorted by the bounds they were placed with.
    const float key = _proxies[slot].bounds.min.x;
    auto it = std::lower_bound(_sorted.begin(), _sorted.end(), key,
                               [](const SortEntry& entry, float value) { return entry.minX < value; });
    for (; it != _sorted.end() && it->minX == key; ++it)
        if (it->slot == slot) {
            _sorted.erase(it);
            return;
        }
    std::erase_if(_sorted, [slot](const SortEntry& entry) { return entry.slot == slot; });
}

// Reuses a freed slot before the list grows. Each registration gets a new id, so a pair recorded
// for the slot's former owner does not match the next one.
void PhysicsWorld::Register(Collider& collider) {
    int slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<int>(_proxies.size());
        _proxies.emplace_back();
    }
    Proxy& proxy = _proxies[slot];
    proxy = Proxy{};
    proxy.collider = &collider;
    proxy.id = ++_lastId;
    collider._proxy = slot;
    UpdateProxy(slot);
    Place(slot);
    // The collider may belong to a body, which RefreshBodies settles before the next trigger
    // round.
    _bodiesChanged = true;
}

// Takes the collider out before announcing its exits, so a listener that queries the world no
// longer finds it. A second call returns at once, because _proxy is -1 by then.
void PhysicsWorld::Unregister(Collider& collider) {
    const int slot = collider._proxy;
    if (slot < 0) return;
    const std::uint32_t id = _proxies[slot].id;
    Displace(slot);
    _proxies[slot] = Proxy{};
    _freeSlots.push_back(slot);
    collider._proxy = -1;
    _bodiesChanged = true;
    // Searched afresh each time: a listener may switch more colliders off while it hears the exit.
    for (;;) {
        auto it = std::find_if(_contacts.begin(), _contacts.end(),
                               [id](const Pair& pair) { return pair.idA == id || pair.idB == id; });
        if (it == _contacts.end()) break;
        // Copied and erased before anyone hears of it, so a listener that switches off the other
        // collider does not cause a second exit for the same pair.
        const Pair pair = *it;
        _contacts.erase(it);
        const bool first = pair.idA == id;
        Collider* other = Live(first ? pair.slotB : pair.slotA, first ? pair.idB : pair.idA);
        if (other) NotifyBoth(collider, *other, false);
    }
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (collider._proxy < 0) return;
    Recompute(collider._proxy);
    // A shape field (a heightfield's heights) may change what touches it within the same bounds.
    MarkChanged(collider._proxy);
}

// Updates this object and all below it at once. _posesStale stays as it was, so other moved
// objects still wait for the next full sync.
void PhysicsWorld::SyncObject(SceneObject& object) {
    RecomputeMoved(object);
}

// Slots are reused, so the id decides whether this is still the same collider: slot 3 with id 7
// gives null once id 12 has taken slot 3.
Collider* PhysicsWorld::Live(int slot, std::uint32_t id) const {
    if (slot < 0 || slot >= static_cast<int>(_proxies.size())) return nullptr;
    const Proxy& proxy = _proxies[slot];
    return proxy.collider && proxy.id == id ? proxy.collider : nullptr;
}

void PhysicsWorld::SyncTransforms() {
    SyncAll();
}

// The flag is raised when a frame begins and after a fixed step. In between, a query does not look
// for new moves by itself; SyncTransforms or SyncObject brings them in.
void PhysicsWorld::EnsureSynced() const {
    if (_posesStale) SyncAll();
}

// Goes down to the children because their world poses depend on the parent. Colliders without a
// proxy have slot -1 and are passed over.
void PhysicsWorld::RecomputeMoved(SceneObject& object) const {
    if (object.HasKind(component_kind::kCollider))
        for (const auto& component : object.Components())
            if (component->HasKind(component_kind::kCollider))
                if (const int slot = static_cast<Collider*>(component.get())->_proxy; slot >= 0) Recompute(slot);
    for (SceneObject* child : object.Children()) RecomputeMoved(*child);
}

// The broad phase follows the moves one by one: a collider that did not move keeps its place, so a step costs
// what moved, not what exists. The widest small collider only grows, which widens a search a little at most.
void PhysicsWorld::SyncAll() const {
    _world.TakeMoved([this](SceneObject& object) { RecomputeMoved(object); });
    _posesStale = false;
}

// Gives each collider the nearest object, from its own upwards, that carries an active body
// component. Colliders with such a body form _movers, from which the trigger round starts.
void PhysicsWorld::RefreshBodies() const {
    _movingCount = 0;
    _movers.clear();
    for (int slot = 0; slot < static_cast<int>(_proxies.size()); ++slot) {
        Proxy& proxy = _proxies[slot];
        if (!proxy.collider) continue;
        const SceneObject* body = nullptr;
        for (const SceneObject* node = &proxy.collider->Object(); node && !body; node = node->Parent()) {
            if (!node->HasKind(component_kind::kBody)) continue;
            for (const auto& component : node->Components()) {
                Component* c = component.get();
                if (c->HasKind(component_kind::kBody) && c->IsActiveAndEnabled()) {
                    body = node;
                    break;
                }
            }
        }
        proxy.body = body;
        proxy.moving = body != nullptr;
        if (proxy.moving) {
            ++_movingCount;
            _movers.push_back(slot);
        }
    }
    _bodiesChanged = false;
}

bool PhysicsWorld::RaycastForward(const Transform& from, float maxDistance, std::uint32_t layerMask,
                                  RaycastHit& hit, bool hitTriggers) const {
    return Raycast(from.Position(), from.Forward(), maxDistance, layerMask, hit, hitTriggers);
}

// hit is reset first, so after a miss it holds a default RaycastHit and nothing from an earlier
// call.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit, bool hitTriggers) const {
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN is refused along with 0 and negative values.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !Finite(origin) || !Finite(direction)) return false;
    EnsureSynced();
    const Vector3 unit = direction / length;
    // Shrinks with each hit, so later candidates are tested only up to the nearest one so far. The
    // search box keeps the full length.
    float best = std::min(maxDistance, kRayReach);
    const Aabb box = Aabb::Around(origin, origin + unit * best);
    bool found = false;
    ForEachCandidate(box, [&](int slot) {
        const Proxy& proxy = _proxies[slot];
        Collider& collider = *proxy.collider;
        if (!MaskHasLayer(layerMask, collider.Layer()) || (collider.IsTrigger() && !hitTriggers)) return;
        // The box around a slanted ray takes in much that the ray misses, so the collider's own
        // bounds are tried before the exact test.
        if (!proxy.bounds.SegmentHits(origin, unit, best)) return;
        RaycastHit candidate;
        if (!CastAgainst(proxy.shape, collider, origin, unit, best, candidate)) return;
        if (found && candidate.distance >= best) return;
        best = candidate.distance;
        hit = candidate;
        found = true;
    });
    return found;
}

// results is cleared before the input is checked, so refused input gives an empty list. A radius
// of 0 is accepted and tests a point.
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                std::vector<Collider*>& results, bool hitTriggers) const {
    results.clear();
    if (!(radius >= 0.0f) || !Finite(center)) return 0;
    EnsureSynced();
    const WorldShape probe = WorldShape::Sphere(center, radius);
    ForEachCandidate(probe.Bounds(), [&](int slot) {
        const Proxy& proxy = _proxies[slot];
        Collider* collider = proxy.collider;
        if (!MaskHasLayer(layerMask, collider->Layer()) || (collider->IsTrigger() && !hitTriggers)) return;
        if (ShapesOverlap(probe, nullptr, proxy.shape, collider)) results.push_back(collider);
    });
    return static_cast<int>(results.size());
}

// Once the buffer is full the remaining candidates are passed over, in list order and not by
// distance. A count equal to the buffer's size can therefore mean that there were more. Entries
// past the count are left as they were.
int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, std::uint32_t layerMask,
                                        std::span<Collider*> buffer, bool hitTriggers) const {
    if (!(radius >= 0.0f) || !Finite(center) || buffer.empty()) return 0;
    EnsureSynced();
    const WorldShape probe = WorldShape::Sphere(center, radius);
    int count = 0;
    const int capacity = static_cast<int>(buffer.size());
    ForEachCandidate(probe.Bounds(), [&](int slot) {
        if (count >= capacity) return;
        const Proxy& proxy = _proxies[slot];
        Collider* collider = proxy.collider;
        if (!MaskHasLayer(layerMask, collider->Layer()) || (collider->IsTrigger() && !hitTriggers)) return;
        if (ShapesOverlap(probe, nullptr, proxy.shape, collider)) buffer[static_cast<std::size_t>(count++)] = collider;
    });
    return count;
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, glm::quat rotation, std::uint32_t layerMask,
                             std::vector<Collider*>& results, bool hitTriggers) const {
    results.clear();
    if (!Finite(center) || !Finite(halfExtents)) return 0;
    EnsureSynced();
    // The shape tests expect a unit rotation and extents that are not negative, so both are put in
    // that form here.
    const WorldShape probe = WorldShape::Box(center, glm::normalize(rotation), glm::abs(halfExtents));
    ForEachCandidate(probe.Bounds(), [&](int slot) {
        const Proxy& proxy = _proxies[slot];
        Collider* collider = proxy.collider;
        if (!MaskHasLayer(layerMask, collider->Layer()) || (collider->IsTrigger() && !hitTriggers)) return;
        if (ShapesOverlap(probe, nullptr, proxy.shape, collider)) results.push_back(collider);
    });
    return static_cast<int>(results.size());
}

// Finds the earliest contact of the capsule a-b along motion. Triggers do not block it, and
// heightfields are left to RestingHeight. fraction is the part of motion possible before the gap
// is down to the skin: 0.25 of a motion of 4 is a distance of 1.
bool PhysicsWorld::SweepRound(Vector3 a, Vector3 b, float radius, Vector3 motion, float skin,
                              std::uint32_t layerMask, const SceneObject* ignore, SweepHit& hit) const {
    hit = SweepHit{};
    if (!(glm::length(motion) > 1e-7f) || !Finite(motion)) return false;
    EnsureSynced();
    // Covers the start, the end and the way between, widened by all that SweepAgainst still counts
    // as contact.
    const Aabb box = Aabb::Around(a, b)
                         .Union(Aabb::Around(a + motion, b + motion))
                         .Expanded(radius + skin + kSweepTolerance);
    bool found = false;
    ForEachCandidate(box, [&](int slot) {
        const Proxy& proxy = _proxies[slot];
        const Collider& collider = *proxy.collider;
        if (proxy.shape.kind == ShapeKind::Heightfield || collider.IsTrigger() ||
            !MaskHasLayer(layerMask, collider.Layer()) || IgnoredBy(collider, ignore))
            return;
        float fraction;
        Vector3 normal, touched;
        if (!SweepAgainst(proxy.shape, a, b, radius, motion, skin, fraction, normal, touched)) return;
        if (found && fraction >= hit.fraction) return;
        hit = SweepHit{proxy.collider, fraction, normal, SurfaceNormal(proxy.shape, normal, touched)};
        found = true;
    });
    return found;
}

// Works on its own copies of a and b and returns the sum of the pushes for the caller to apply. A
// push out of one collider can lead into another, so passes repeat until one finds nothing, four
// at most.
Vector3 PhysicsWorld::ResolvePenetration(Vector3 a, Vector3 b, float radius, float skin,
                                         std::uint32_t layerMask, const SceneObject* ignore) const {
    EnsureSynced();
    Vector3 total(0.0f);
    for (int pass = 0; pass < 4; ++pass) {
        bool pushed = false;
        // The box is taken at the start of a pass; what a push brings within reach is found in the
        // next one.
        ForEachCandidate(Aabb::Around(a, b).Expanded(radius + skin), [&](int slot) {
            const Proxy& proxy = _proxies[slot];
            const Collider& collider = *proxy.collider;
            if (proxy.shape.kind == ShapeKind::Heightfield || collider.IsTrigger() ||
                !MaskHasLayer(layerMask, collider.Layer()) || IgnoredBy(collider, ignore))
                return;
            float gap;
            Vector3 normal;
            RoundGap(proxy.shape, a, b, radius, gap, normal);
            if (gap >= 0.0f) return;
            // A gap of -0.2 with a skin of 0.01 gives a push of 0.21, which leaves the mover a
            // skin away instead of just touching.
            const Vector3 push = normal * (skin - gap);
            a += push;
            b += push;
            total += push;
            pushed = true;
        });
        if (!pushed) break;
    }
    return total;
}

// The column reaches far up and down, so ground is found even when the centre is deep below it. Of
// several heightfields the highest resting place wins. height and normal are written only when one
// is found.
bool PhysicsWorld::RestingHeight(Vector3 center, float radius, std::uint32_t layerMask,
                                 const SceneObject* ignore, float& height, Vector3& normal) const {
    EnsureSynced();
    const Aabb column{Vector3(center.x, -kRayReach, center.z), Vector3(center.x, kRayReach, center.z)};
    bool found = false;
    ForEachCandidate(column, [&](int slot) {
        const Proxy& proxy = _proxies[slot];
        const Collider& collider = *proxy.collider;
        if (proxy.shape.kind != ShapeKind::Heightfield || collider.IsTrigger() ||
            !MaskHasLayer(layerMask, collider.Layer()) || IgnoredBy(collider, ignore))
            return;
        float resting;
        Vector3 surfaceNormal;
        if (!static_cast<const HeightfieldCollider&>(collider).RestingCenterHeight(center, radius, resting,
                                                                                   surfaceNormal))
            return;
        if (found && resting <= height) return;
        height = resting;
        normal = surfaceNormal;
        found = true;
    });
    return found;
}

// Collects the pairs that overlap after the step and announces how they differ from _contacts.
// Pairs in which neither collider changed are carried over from the last round without a new test.
void PhysicsWorld::RunTriggerContacts() {
    // The step has moved things; with nothing moving and nothing in contact there is nothing to find.
    _posesStale = true;
    if (_bodiesChanged) {
        RefreshBodies();
        // A body that came or went changes which pairs count without any shape changing, so the
        // last result cannot be carried over.
        _lastFoundValid = false;
    }
    if (_movingCount == 0 && _contacts.empty()) {
        // Nothing is tested while idle, so the next round with movers has to start afresh and has
        // no use for the marks dropped here.
        _lastFoundValid = false;
        NextRound();
        return;
    }
    // Has to come before pairs are carried over, because this is what marks the moved colliders as
    // changed.
    SyncAll();
    const bool afresh = !_lastFoundValid;
    const auto stayed = [this](int slot, std::uint32_t id) {
        return Live(slot, id) && _proxies[slot].changedIn != _round;
    };
    _found.clear();
    if (!afresh)
        for (const Pair& pair : _lastFound)
            if (stayed(pair.slotA, pair.idA) && stayed(pair.slotB, pair.idB)) _found.push_back(pair);
    // Each pair needs at least one moving collider, so the search starts from the movers alone.
    for (const int slot : _movers) {
        const Proxy& mover = _proxies[slot];
        if (!mover.collider || !mover.moving) continue;
        const auto consider = [&](int otherSlot) {
            if (otherSlot == slot) return;
            const Proxy& other = _proxies[otherSlot];
            if (!mover.collider->IsTrigger() && !other.collider->IsTrigger()) return;
            // A pair of two moving colliders is found from the side with the lower id.
            if (other.moving && other.id < mover.id) return;
            // Colliders on the same object, or moving with the same body, do not trigger each
            // other.
            if (&mover.collider->Object() == &other.collider->Object()) return;
            if (other.moving && other.body == mover.body) return;
            if (!ShapesOverlap(mover.shape, mover.collider, other.shape, other.collider)) return;
            // The lower id goes first, so a pair has the same form whichever side found it and can
            // be sorted and compared.
            _found.push_back(mover.id < other.id ? Pair{mover.id, other.id, slot, otherSlot}
                                                 : Pair{other.id, mover.id, otherSlot, slot});
        };
        // A mover that changed is tested against all around it. One that stayed put can gain or
        // lose contact only with something that changed.
        if (afresh || mover.changedIn == _round) {
            ForEachCandidate(mover.bounds, consider);
            continue;
        }
        // A slot listed here may have been freed since, hence the check for a collider. A slot
        // freed and reused within the round can be listed twice; the pairs it doubles are removed
        // below.
        for (const int otherSlot : _changed)
            if (_proxies[otherSlot].collider && _proxies[otherSlot].bounds.Overlaps(mover.bounds)) consider(otherSlot);
    }
    std::sort(_found.begin(), _found.end());
    _found.erase(
        std::unique(_found.begin(), _found.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
        _found.end());
    _lastFound = _found;
    _lastFoundValid = true;
    // What the listeners change from here on counts for the next round.
    NextRound();

    _events.clear();
    // Both lists are sorted, so one pass finds the differences. For pairs in the order P, Q, R,
    // contacts P, Q against found Q, R give an exit for P and an enter for R, while Q stays
    // silent.
    std::size_t i = 0, j = 0;
    while (i < _contacts.size() || j < _found.size()) {
        if (j == _found.size() || (i < _contacts.size() && _contacts[i] < _found[j])) {
            _events.push_back({_contacts[i++], false});
        } else if (i == _contacts.size() || _found[j] < _contacts[i]) {
            _events.push_back({_found[j++], true});
        } else {
            ++i;
            ++j;
        }
    }
    // Exits before enters, and every step re-checked: listeners may switch colliders while they hear.
    for (const ContactEvent& event : _events) {
        if (event.enter) continue;
        auto it = std::lower_bound(_contacts.begin(), _contacts.end(), event.pair);
        // An earlier listener may have removed the pair through Unregister, which has announced
        // the exit already.
        if (it == _contacts.end() || !it->SameAs(event.pair)) continue;
        _contacts.erase(it);
        Collider* a = Live(event.pair.slotA, event.pair.idA);
        Collider* b = Live(event.pair.slotB, event.pair.idB);
        if (a && b) NotifyBoth(*a, *b, false);
    }
    for (const ContactEvent& event : _events) {
        if (event.enter) AnnounceEnter(event.pair);
    }
}

// A new round number makes the marks on all proxies out of date at once, without visiting them.
void PhysicsWorld::NextRound() {
    _changed.clear();
    ++_round;
}

// Skips a pair that lost a collider to an earlier listener. The pair is stored before anyone hears
// of it, so a listener that switches a collider off gets the matching exit from Unregister.
// Inserting at the lower bound keeps _contacts sorted for the searches and the merge.
void PhysicsWorld::AnnounceEnter(const Pair& pair) {
    Collider* a = Live(pair.slotA, pair.idA);
    Collider* b = Live(pair.slotB, pair.idB);
    if (!a || !b) return;
    auto it = std::lower_bound(_contacts.begin(), _contacts.end(), pair);
    if (it != _contacts.end() && it->SameAs(pair)) return;
    _contacts.insert(it, pair);
    // The same order as in NotifyBoth, written out because a check has to come between the two
    // calls.
    const bool aFirst = a->IsTrigger() || !b->IsTrigger();
    Collider* first = aFirst ? a : b;
    Collider* second = aFirst ? b : a;
    Notify(*first, *second, true);
    // The first side may have switched either collider off, which already announced the exit.
    if (!Live(pair.slotA, pair.idA) || !Live(pair.slotB, pair.idB)) return;
    Notify(*second, *first, true);
}

}  // namespace eng
