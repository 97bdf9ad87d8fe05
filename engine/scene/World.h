#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class KeyValueStore;
class Random;

// Owns every scene object and runs the component hooks in the engine's frame order. Also the place where
// components find the services the runtime hands in (clock, random source, key-value store).
class World {
public:
    World(Random& random, KeyValueStore& store);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    Random& GetRandom() { return _random; }
    KeyValueStore& Store() { return _store; }
    RoutineScheduler& Routines() { return _routines; }

    // A world-wide service of another engine concern (input, physics, rendering), made with T(World&) on
    // first use and kept for the world's life; the services outlive every scene object.
    // Components ask for services every frame, so each kind has a slot of its own, numbered once per process.
    template <class T>
    T& Service() {
        const std::size_t index = ServiceIndex<T>();
        if (index < _services.size() && _services[index]) return *static_cast<T*>(_services[index].get());
        return MakeService<T>(index);
    }
    template <class T>
    T* FindService() const {
        const std::size_t index = ServiceIndex<T>();
        return index < _services.size() ? static_cast<T*>(_services[index].get()) : nullptr;
    }

    // Raised by the frame driver: before anything of a frame runs (input takes its edges here), and after
    // each fixed step's updates (physics reports its trigger contacts here).
    Event<> FrameBeganEvent;
    Event<> FixedStepEndedEvent;

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // The object and its children go at the end of this frame.
    void Destroy(SceneObject* object);
    // Destroys at once, for objects that never took part in a frame (a rejected content file).
    void DestroyImmediate(SceneObject* object) {
        if (object) DestroyNow(*object);
    }
    // Moves a root object (and so its children) out of the scene, so that loading another scene keeps it.
    void DontDestroyOnLoad(SceneObject* object);

    // A path of names from a root, "Root/Child/Leaf"; the first match in creation order.
    SceneObject* Find(std::string_view path) const;
    std::vector<SceneObject*> Roots() const;
    std::size_t ObjectCount() const { return _objects.size() - _dying.size(); }

    // Starts a new scene: every object that is not persistent is destroyed now.
    int BeginScene(std::string name);
    int ActiveScene() const { return _activeScene; }
    const std::string& ActiveSceneName() const { return _activeSceneName; }

    // While suspended, adding components and switching objects runs no hooks; content loading fills
    // fields first and then lets every object wake in creation order.
    void SuspendActivation() {
        if (_activationSuspended++ == 0) {
            _suspendedFrom = _nextSerial;
            _suspendTouchedOlder = false;
        }
    }
    void ResumeActivation();

    // The objects whose transform changed since the last TakeMoved, each once (their children moved too).
    void NoteMoved(SceneObject& object) {
        if (object._moveNoted) return;
        object._moveNoted = true;
        _moved.push_back(&object);
    }
    template <class Fn>
    void TakeMoved(Fn&& fn) {
        for (SceneObject* object : _moved) {
            object->_moveNoted = false;
            fn(*object);
        }
        _moved.clear();
    }

    // Frame phases, in the order the frame driver calls them.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate(float deltaTime);
    void RunRoutines();
    void RunLateUpdate(float deltaTime);
    void EndOfFrame();
    void ApplicationPause(bool paused);
    void ApplicationQuit();

private:
    friend class SceneObject;
    friend class Component;

    static std::size_t NextServiceIndex();
    template <class T>
    static std::size_t ServiceIndex() {
        static const std::size_t index = NextServiceIndex();
        return index;
    }
    template <class T>
    T& MakeService(std::size_t index) {
        // The constructor may ask for other services, which take slots of their own first.
        auto made = std::make_shared<T>(*this);
        if (index >= _services.size()) _services.resize(index + 1);
        _services[index] = made;
        _serviceOrder.push_back(index);
        return *made;
    }

    void SyncSubtree(SceneObject& object);
    void SyncComponent(Component& component, bool objectLive);
    void DestroyNow(SceneObject& object);
    // Runs the hooks of going and unlinks the object and its children; their memory and their places in the
    // lists wait for Reap, when no pass or destruction holds pointers into them. Destroying N objects so
    // costs about N, not N times what exists.
    void DestroyTree(SceneObject& object);
    void Reap();
    struct DeferReap;
    void MarkDestroyRequested(SceneObject& object);
    void RegisterComponent(Component& component);
    bool IsLive(const Component& component) const;

    template <class Fn>
    void ForEachLive(Fn&& fn);
    // The phase lists: what has not started yet, then the three frame hooks.
    enum Phase { kStarts, kFixedUpdates, kUpdates, kLateUpdates, kPhaseCount };
    void List(Component& component);
    void Unlist(Component& component);
    void MergeAdded(int phase);
    static bool EarlierAdded(const Component* a, const Component* b);
    // One frame pass over a phase's list; components whose hook turned out to be the empty default (or that
    // started, for the starts) leave it.
    template <class Fn>
    void RunPhase(int phase, bool Component::*done, Fn&& fn);

    // By ServiceIndex; those of kinds this world never asked for stay empty. They go in the reverse of the
    // order they were made, so a service still has those it found when it was made; one that asks for a
    // service already gone finds none.
    struct ServiceSlots {
        std::vector<std::shared_ptr<void>> slots;
        std::vector<std::size_t> order;
        ~ServiceSlots() {
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                std::shared_ptr<void> doomed = std::move(slots[*it]);
            }
        }
    };
    ServiceSlots _serviceSlots;
    std::vector<std::shared_ptr<void>>& _services = _serviceSlots.slots;
    std::vector<std::size_t>& _serviceOrder = _serviceSlots.order;
    Clock _clock;
    Random& _random;
    KeyValueStore& _store;
    RoutineScheduler _routines{_clock};
    std::vector<std::unique_ptr<SceneObject>> _objects;
    // Every component in the order it was added: the order of every pass. The phase lists keep that order
    // and hold only the enabled components on active objects that may still have work in the phase: those not
    // started yet, and those whose frame hooks are not known to be the empty defaults. A component joins them
    // when it is enabled and leaves when it is disabled or destroyed, so a pass costs what is live.
    std::vector<Component*> _components;
    std::vector<Component*> _phases[kPhaseCount];
    // Joined since the list's last pass, merged in by order before (or during) the next.
    std::vector<Component*> _added[kPhaseCount];
    std::uint64_t _phaseVersion[kPhaseCount] = {};
    std::uint64_t _nextOrder = 0;
    std::vector<SceneObject*> _pendingDestroy;
    std::vector<SceneObject*> _destroyBatch;
    // Gone but not yet freed, in the order they went; Reap frees them when the outermost destruction or
    // pass ends.
    std::vector<SceneObject*> _dying;
    std::vector<SceneObject*> _reaping;
    int _reapDeferred = 0;
    std::vector<SceneObject*> _moved;
    int _activeScene = 0;
    std::string _activeSceneName;
    int _activationSuspended = 0;
    // Objects made while activation is held are woken from their serial on; only when an older object was
    // switched, parented or given components meanwhile does the wake walk every object.
    std::uint64_t _nextSerial = 0;
    std::uint64_t _suspendedFrom = 0;
    bool _suspendTouchedOlder = false;
    void NoteSuspendedSync(const SceneObject& object) {
        if (object._serial < _suspendedFrom) _suspendTouchedOlder = true;
    }
};

}  // namespace eng
