/*
 * Owns the scene objects and drives their components through a frame. Adding a component,
 * SetActive and SetParent lead to SyncComponent, which runs Awake, OnEnable and OnDisable and
 * keeps a list of components per phase; RunPhase walks those lists for Start and the updates.
 * Destruction has two steps: DestroyTree runs the last hooks and marks objects dead, and Reap
 * frees them once no DeferReap is held. Since hooks may create, switch or destroy objects in the
 * middle of a pass, RunPhase goes by index and finds its place again when a list's version
 * changes.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <iterator>
#include <atomic>

namespace eng {

World::World(Random& random, KeyValueStore& store) : _random(random), _store(store) {}

std::size_t World::NextServiceIndex() {
    // One counter serves all worlds, and being atomic it gives callers on different threads
    // different indices.
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Holds the freeing of destroyed objects while a pass walks the lists or a destruction is under way.
struct World::DeferReap {
    explicit DeferReap(World& world) : world(world) { ++world._reapDeferred; }
    ~DeferReap() {
        // Scopes nest and only the outermost one frees, so a DestroyNow inside a hook leaves the
        // memory that the running pass still points at.
        if (--world._reapDeferred == 0) world.Reap();
    }
    DeferReap(const DeferReap&) = delete;
    DeferReap& operator=(const DeferReap&) = delete;
    World& world;
};

World::~World() {
    // Objects go as at a scene unload, so singletons let go of their instances: root by root in creation
    // order, objects that hooks make on the way included.
    _routines.StopAllTasks();
    // Raised by hand so that no DeferReap opened by a hook reaches zero and frees objects while
    // the loop walks _objects.
    ++_reapDeferred;
    while (!_objects.empty()) {
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            SceneObject* root = _objects[i].get();
            if (root->_dead) continue;
            while (root->Parent()) root = root->Parent();
            DestroyTree(*root);
        }
        Reap();
    }
    --_reapDeferred;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name), _activeScene));
    SceneObject& object = *_objects.back();
    // New objects go at the back with a rising serial and Reap keeps the order, so _objects stays
    // sorted by serial; the binary search in ResumeActivation counts on it.
    object._serial = _nextSerial++;
    // Joining a parent also takes over its scene in place of the active one.
    if (parent) object.SetParent(parent);
    return object;
}

void World::Destroy(SceneObject* object) {
    if (!object || object->_destroyRequested || object->_dead) return;
    // The whole subtree is marked at once, so its handles read null from here on, but only the
    // object itself is queued: DestroyTree takes the children along.
    MarkDestroyRequested(*object);
    _pendingDestroy.push_back(object);
}

void World::MarkDestroyRequested(SceneObject& object) {
    object._destroyRequested = true;
    SceneObject::NoteHierarchyChange();
    for (SceneObject* child : object._children) MarkDestroyRequested(*child);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object;
    while (root->Parent()) root = root->Parent();
    // Set from the root down, since BeginScene chooses what to destroy by looking at roots.
    root->SetSceneRecursive(SceneObject::kPersistentScene);
}

SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& candidate : _objects) {
        if (candidate->Parent() || candidate->_destroyRequested || candidate->_dead || candidate->Name() != rootName)
            continue;
        SceneObject* node = candidate.get();
        // "A/B/C" looks for a root A, then its child B, then C. When one root named A lacks the
        // rest of the path, the next root of that name is tried.
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (node && !rest.empty()) {
            const std::size_t next = rest.find('/');
            node = node->FindChild(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (node) return node;
    }
    return nullptr;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    // Roots asked to go but not yet destroyed are still included.
    for (const auto& object : _objects)
        if (!object->Parent() && !object->_dead) roots.push_back(object.get());
    return roots;
}

int World::BeginScene(std::string name) {
    // Gathered before any hook runs, as hooks may add to _objects. A root that an earlier hook
    // destroyed is skipped below; its memory lasts until the scope ends.
    std::vector<SceneObject*> doomed;
    for (const auto& object : _objects)
        if (!object->Parent() && !object->IsPersistent() && !object->_dead) doomed.push_back(object.get());
    {
        DeferReap defer(*this);
        for (SceneObject* object : doomed)
            if (!object->_dead) DestroyTree(*object);
    }
    _activeSceneName = std::move(name);
    return ++_activeScene;
}

void World::ResumeActivation() {
    // Suspensions nest: only the call that takes the count from 1 to 0 goes on, and a call with
    // none open does nothing.
    if (_activationSuspended == 0 || --_activationSuspended > 0) return;
    // Parents come before their children in creation order for content files, so this wakes top-down.
    DeferReap defer(*this);
    std::size_t first = 0;
    // Objects with a serial below _suspendedFrom are passed over unless _suspendTouchedOlder is
    // set. With serials 3, 4, 7, 9 and _suspendedFrom 7, the walk starts at index 2.
    if (!_suspendTouchedOlder)
        first = static_cast<std::size_t>(
            std::lower_bound(_objects.begin(), _objects.end(), _suspendedFrom,
                             [](const std::unique_ptr<SceneObject>& o, std::uint64_t serial) { return o->_serial < serial; }) -
            _objects.begin());
    // The size is read each turn, so objects made by an Awake here are reached too. Syncing one
    // again is harmless, as _awoken and _onEnableCalled record what has already run.
    for (std::size_t i = first; i < _objects.size(); ++i) {
        SceneObject& object = *_objects[i];
        if (object._dead) continue;
        const bool live = object.ActiveInHierarchy() && !object._destroyRequested;
        for (std::size_t c = 0; c < object._components.size(); ++c)
            SyncComponent(*object._components[c], live);
    }
}

bool World::IsLive(const Component& component) const {
    // The component's own _enabled flag and a pending Destroy don't count here.
    return !component._destroyed && component._object->ActiveInHierarchy();
}

void World::SyncComponent(Component& component, bool objectLive) {
    // No hook runs while activation is suspended; the object is only noted, and ResumeActivation
    // syncs it later.
    if (_activationSuspended > 0) {
        if (component._object) NoteSuspendedSync(*component._object);
        return;
    }
    if (component._destroyed) return;
    // Awake runs once, when the object is first live, even if the component itself is disabled.
    // The flag goes up before the call so that a sync from inside the hook doesn't run it again.
    if (objectLive && !component._awoken) {
        component._awoken = true;
        component.Awake();
    }
    // Worked out after Awake, which may have disabled or destroyed the component.
    const bool shouldBeEnabled = objectLive && component._enabled && !component._destroyed;
    if (shouldBeEnabled && !component._onEnableCalled) {
        component._onEnableCalled = true;
        // Listed before the hook, so an OnEnable that switches its component off again finds it
        // listed and takes it out.
        List(component);
        component.OnEnable();
    } else if (!shouldBeEnabled && component._onEnableCalled) {
        component._onEnableCalled = false;
        Unlist(component);
        component.OnDisable();
    }
}

void World::SyncSubtree(SceneObject& object) {
    if (_activationSuspended > 0) {
        NoteSuspendedSync(object);
        return;
    }
    const bool live = object.ActiveInHierarchy() && !object._destroyRequested;
    for (std::size_t c = 0; c < object._components.size(); ++c) SyncComponent(*object._components[c], live);
    if (!live) {
        // Routines belong to active objects only.
        for (auto& component : object._components) _routines.StopAll(component.get());
    }
    // The object's own components come first, so waking runs from the top down. The size is read
    // each turn because a hook may add children.
    for (std::size_t i = 0; i < object._children.size(); ++i) SyncSubtree(*object._children[i]);
}

void World::RegisterComponent(Component& component) {
    // Orders rise with each registration, so the phase lists, sorted by order, run components in
    // the order they were added.
    component._order = _nextOrder++;
    _components.push_back(&component);
    SyncComponent(component, component._object->ActiveInHierarchy());
}

bool World::EarlierAdded(const Component* a, const Component* b) {
    return a->_order < b->_order;
}

void World::List(Component& component) {
    // The entries must follow the phase numbers: each is the flag RunPhase is given for that
    // phase, and a component with it set is kept off that list.
    static constexpr bool Component::*kDone[] = {&Component::_started, &Component::_noFixedUpdate,
                                                 &Component::_noUpdate, &Component::_noLateUpdate};
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
        if ((component._listed & bit) || component.*kDone[phase]) continue;
        component._listed |= bit;
        // Goes to the waiting list rather than the sorted one, so a running pass keeps its indices
        // until it merges.
        _added[phase].push_back(&component);
        ++_phaseVersion[phase];
    }
}

void World::Unlist(Component& component) {
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
        if (!(component._listed & bit)) continue;
        component._listed &= static_cast<std::uint8_t>(~bit);
        // The erase below shifts later entries; the new version tells a running pass to look up
        // its place again.
        ++_phaseVersion[phase];
        std::vector<Component*>& list = _phases[phase];
        auto it = std::lower_bound(list.begin(), list.end(), &component, EarlierAdded);
        // One still waiting among the added stays there unmarked, and the merge drops it: a start-up that
        // switches off thousands of objects before their first frame so costs no search each.
        if (it != list.end() && *it == &component) list.erase(it);
    }
}

void World::MergeAdded(int phase) {
    std::vector<Component*>& added = _added[phase];
    if (added.empty()) return;
    std::vector<Component*>& list = _phases[phase];
    std::sort(added.begin(), added.end(), EarlierAdded);
    // Unlisted while waiting (maybe listed again, so there twice): only the marked ones join, once.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
    // Sorting puts repeats side by side for unique. A, B, A becomes A, A, B, then A, B; if B's
    // mark is cleared, only A joins.
    auto kept = std::unique(added.begin(), added.end());
    kept = std::remove_if(added.begin(), kept, [bit](const Component* c) { return !(c->_listed & bit); });
    added.erase(kept, added.end());
    if (added.empty()) return;
    const auto middle = static_cast<std::ptrdiff_t>(list.size());
    list.insert(list.end(), added.begin(), added.end());
    added.clear();
    // Both halves are sorted, so a merge is needed only if the first new one belongs before the
    // last old one. Adding 12 to 1, 4, 9 is a plain append, while adding 6 has to merge into 1, 4,
    // 6, 9.
    if (middle > 0 && EarlierAdded(list[middle], list[middle - 1])) {
        // Through a buffer kept for the next time: std::inplace_merge takes a fresh one from the heap each time.
        thread_local std::vector<Component*> merged;
        merged.clear();
        std::merge(list.begin(), list.begin() + middle, list.begin() + middle, list.end(), std::back_inserter(merged),
                   EarlierAdded);
        std::copy(merged.begin(), merged.end(), list.begin());
    }
}

template <class Fn>
void World::ForEachLive(Fn&& fn) {
    DeferReap defer(*this);
    // Components added during the pass wait for the next frame.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count && i < _components.size(); ++i) {
        Component* component = _components[i];
        // A component whose Start hasn't run yet gets no pause or quit call.
        if (!component->_started || !component->_enabled || component->_destroyed) continue;
        if (component->_object->_destroyRequested || !component->_object->_activeInHierarchy) continue;
        fn(*component);
    }
}

template <class Fn>
void World::RunPhase(int phase, bool Component::*done, Fn&& fn) {
    // A hook that destroys an object at once leaves its components in memory until the pass ends.
    DeferReap defer(*this);
    MergeAdded(phase);
    std::vector<Component*>& list = _phases[phase];
    // Components added during the pass wait for the next frame; one enabled during it further on in the order
    // still has its turn, as it would in a walk over every component.
    const std::uint64_t limit = _nextOrder;
    const bool starting = phase == kStarts;
    bool leaving = false;
    std::uint64_t version = _phaseVersion[phase];
    for (std::size_t i = 0; i < list.size();) {
        Component* component = list[i];
        const std::uint64_t order = component->_order;
        // The list is sorted by order, so the first one at the limit ends the pass.
        if (order >= limit) break;
        // The start phase takes components not yet started and the other phases only started ones,
        // so no update comes before Start.
        if (component->_started != starting && component->_enabled && !component->_destroyed &&
            !component->_object->_destroyRequested && component->_object->_activeInHierarchy) {
            // Set before the call, so a Start that disables and enables its own component isn't
            // put back on the start list.
            if (starting) component->_started = true;
            fn(*component);
            // Components with the done flag set are only noted here and removed after the loop, so
            // the removal doesn't shift entries under the walk.
            leaving = leaving || component->*done;
        }
        if (_phaseVersion[phase] == version) {
            ++i;
            continue;
        }
        // The hook enabled or disabled components: find the place again after this one.
        MergeAdded(phase);
        version = _phaseVersion[phase];
        // With orders 2, 5, 8, if 5 disables itself the list becomes 2, 8. The first order above 5
        // is now at index 1, where a plain step to index 2 would miss 8.
        i = static_cast<std::size_t>(
            std::upper_bound(list.begin(), list.end(), order,
                             [](std::uint64_t key, const Component* c) { return key < c->_order; }) -
            list.begin());
    }
    if (!leaving) return;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
    std::erase_if(list, [done, bit](Component* c) {
        if (!(c->*done)) return false;
        c->_listed &= static_cast<std::uint8_t>(~bit);
        return true;
    });
    ++_phaseVersion[phase];
}

void World::RunStarts() {
    // _started doubles as the done flag, so a component leaves the start list after its one Start.
    RunPhase(kStarts, &Component::_started, [](Component& component) { component.Start(); });
}

void World::RunFixedUpdate() {
    RunPhase(kFixedUpdates, &Component::_noFixedUpdate, [](Component& component) { component.FixedUpdate(); });
}

void World::RunUpdate(float deltaTime) {
    RunPhase(kUpdates, &Component::_noUpdate, [deltaTime](Component& component) { component.Update(deltaTime); });
}

void World::RunRoutines() {
    _routines.ResumeWaiting();
}

void World::RunLateUpdate(float deltaTime) {
    RunPhase(kLateUpdates, &Component::_noLateUpdate,
             [deltaTime](Component& component) { component.LateUpdate(deltaTime); });
}

void World::EndOfFrame() {
    if (_pendingDestroy.empty()) return;
    // Held across all batches, so _dead can still be read on an object that went with its parent.
    DeferReap defer(*this);
    while (!_pendingDestroy.empty()) {
        // Leaves _pendingDestroy empty for the hooks to fill, and the two vectors reuse each
        // other's capacity.
        _destroyBatch.swap(_pendingDestroy);
        // By index: a hook may ask for more, which go into the next batch. A child whose parent went first
        // is already gone.
        for (std::size_t i = 0; i < _destroyBatch.size(); ++i)
            if (!_destroyBatch[i]->_dead) DestroyTree(*_destroyBatch[i]);
        _destroyBatch.clear();
    }
}

void World::DestroyNow(SceneObject& object) {
    // Outside a pass the object is freed on return; inside one, it stays in memory until the
    // outermost scope ends.
    DeferReap defer(*this);
    if (!object._dead) DestroyTree(object);
}

// Children go before their parent, so a parent's OnDestroy finds the earlier ones gone. Each child
// takes itself out of the parent's list, which is what ends the loop. The caller must hold off
// Reap.
void World::DestroyTree(SceneObject& object) {
    while (!object._children.empty()) DestroyTree(*object._children.back());
    for (auto& component : object._components) {
        Component& c = *component;
        _routines.StopAll(&c);
        // OnDisable answers an OnEnable that ran, and OnDestroy an Awake that ran; a component
        // that never woke gets neither.
        if (c._onEnableCalled) {
            c._onEnableCalled = false;
            c.OnDisable();
        }
        if (c._awoken) c.OnDestroy();
        // The phase lists are left alone: RunPhase skips destroyed components, and Reap removes
        // them in one sweep.
        c._destroyed = true;
    }
    if (SceneObject* parent = object._parent) {
        // Children go last first, so this is usually the last one.
        if (!parent->_children.empty() && parent->_children.back() == &object)
            parent->_children.pop_back();
        else
            std::erase(parent->_children, &object);
    }
    object._parent = nullptr;
    SceneObject::NoteHierarchyChange();
    // _moved must not keep a pointer to an object about to be freed; the flag saves the search
    // when it isn't there.
    if (object._moveNoted) {
        object._moveNoted = false;
        std::erase(_moved, &object);
    }
    // Handles let go now, as they would if the object were freed.
    if (object._handleToken) *object._handleToken = nullptr;
    object._dead = true;
    _dying.push_back(&object);
}

void World::Reap() {
    if (_dying.empty()) return;
    const auto destroyed = [](const Component* c) { return c->_destroyed; };
    // The raw pointer lists are cleared first, while the components can still be read; deleting
    // the objects below frees them.
    std::erase_if(_components, destroyed);
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const std::size_t before = _phases[phase].size() + _added[phase].size();
        std::erase_if(_phases[phase], destroyed);
        std::erase_if(_added[phase], destroyed);
        if (_phases[phase].size() + _added[phase].size() != before) ++_phaseVersion[phase];
    }
    const auto dead = [](const SceneObject* o) { return o->_dead; };
    std::erase_if(_pendingDestroy, dead);
    // Freed in the order they went, children before their parents, as they were destroyed.
    for (auto& owned : _objects)
        if (owned->_dead) static_cast<void>(owned.release());
    // The owners released above are null now and drop out, with the rest keeping their order.
    std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& owned) { return !owned; });
    _reaping.swap(_dying);
    for (SceneObject* object : _reaping) delete object;
    _reaping.clear();
}

void World::ApplicationPause(bool paused) {
    ForEachLive([paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::ApplicationQuit() {
    ForEachLive([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace eng
