#include "engine/scene/World.h"

#include <algorithm>

namespace eng {

World::World(Random& random, KeyValueStore& store) : _random(random), _store(store) {}

World::~World() {
    // Objects go as at a scene unload, so singletons let go of their instances.
    _routines.StopAllTasks();
    while (!_objects.empty()) {
        SceneObject* root = _objects.front().get();
        while (root->Parent()) root = root->Parent();
        DestroyNow(*root);
    }
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name), _activeScene));
    SceneObject& object = *_objects.back();
    if (parent) object.SetParent(parent);
    return object;
}

void World::Destroy(SceneObject* object) {
    if (!object || object->_destroyRequested) return;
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
    root->SetSceneRecursive(SceneObject::kPersistentScene);
}

SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& candidate : _objects) {
        if (candidate->Parent() || candidate->_destroyRequested || candidate->Name() != rootName) continue;
        SceneObject* node = candidate.get();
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
    for (const auto& object : _objects)
        if (!object->Parent()) roots.push_back(object.get());
    return roots;
}

int World::BeginScene(std::string name) {
    std::vector<SceneObject*> doomed;
    for (const auto& object : _objects)
        if (!object->Parent() && !object->IsPersistent()) doomed.push_back(object.get());
    for (SceneObject* object : doomed) DestroyNow(*object);
    _activeSceneName = std::move(name);
    return ++_activeScene;
}

void World::ResumeActivation() {
    if (_activationSuspended == 0 || --_activationSuspended > 0) return;
    // Parents come before their children in creation order for content files, so this wakes top-down.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        SceneObject& object = *_objects[i];
        const bool live = object.ActiveInHierarchy() && !object._destroyRequested;
        for (std::size_t c = 0; c < object._components.size(); ++c)
            SyncComponent(*object._components[c], live);
    }
}

bool World::IsLive(const Component& component) const {
    return !component._destroyed && component._object->ActiveInHierarchy();
}

void World::SyncComponent(Component& component, bool objectLive) {
    if (_activationSuspended > 0 || component._destroyed) return;
    if (objectLive && !component._awoken) {
        component._awoken = true;
        component.Awake();
    }
    const bool shouldBeEnabled = objectLive && component._enabled && !component._destroyed;
    if (shouldBeEnabled && !component._onEnableCalled) {
        component._onEnableCalled = true;
        component.OnEnable();
    } else if (!shouldBeEnabled && component._onEnableCalled) {
        component._onEnableCalled = false;
        component.OnDisable();
    }
}

void World::SyncSubtree(SceneObject& object) {
    if (_activationSuspended > 0) return;
    const bool live = object.ActiveInHierarchy() && !object._destroyRequested;
    for (std::size_t c = 0; c < object._components.size(); ++c) SyncComponent(*object._components[c], live);
    if (!live) {
        // Routines belong to active objects only.
        for (auto& component : object._components) _routines.StopAll(component.get());
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) SyncSubtree(*object._children[i]);
}

void World::RegisterComponent(Component& component) {
    _components.push_back(&component);
    _unstarted.push_back(&component);
    _fixedUpdates.push_back(&component);
    _updates.push_back(&component);
    _lateUpdates.push_back(&component);
    SyncComponent(component, component._object->ActiveInHierarchy());
}

template <class Fn>
void World::ForEachLive(Fn&& fn) {
    // Components added during the pass wait for the next frame.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count && i < _components.size(); ++i) {
        Component* component = _components[i];
        if (!component->_started || !component->_enabled || component->_destroyed) continue;
        if (component->_object->_destroyRequested || !component->_object->_activeInHierarchy) continue;
        fn(*component);
    }
}

template <class Fn>
void World::RunPhase(std::vector<Component*>& list, bool Component::*skip, Fn&& fn) {
    // Components added during the pass wait for the next frame.
    const std::size_t count = list.size();
    bool leaving = false;
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* component = list[i];
        if (!component->_started || !component->_enabled || component->_destroyed) continue;
        if (component->_object->_destroyRequested || !component->_object->_activeInHierarchy) continue;
        fn(*component);
        leaving = leaving || component->*skip;
    }
    if (leaving) std::erase_if(list, [skip](Component* c) { return c->*skip; });
}

void World::RunStarts() {
    const std::size_t count = _unstarted.size();
    bool started = false;
    for (std::size_t i = 0; i < count && i < _unstarted.size(); ++i) {
        Component* component = _unstarted[i];
        if (component->_started || !component->_enabled || component->_destroyed) continue;
        if (component->_object->_destroyRequested || !component->_object->_activeInHierarchy) continue;
        component->_started = true;
        started = true;
        component->Start();
    }
    if (started) std::erase_if(_unstarted, [](Component* c) { return c->_started; });
}

void World::RunFixedUpdate() {
    RunPhase(_fixedUpdates, &Component::_noFixedUpdate, [](Component& component) { component.FixedUpdate(); });
}

void World::RunUpdate(float deltaTime) {
    RunPhase(_updates, &Component::_noUpdate, [deltaTime](Component& component) { component.Update(deltaTime); });
}

void World::RunRoutines() {
    _routines.ResumeWaiting();
}

void World::RunLateUpdate(float deltaTime) {
    RunPhase(_lateUpdates, &Component::_noLateUpdate,
             [deltaTime](Component& component) { component.LateUpdate(deltaTime); });
}

void World::EndOfFrame() {
    while (!_pendingDestroy.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(_pendingDestroy);
        for (SceneObject* object : batch) {
            // A child whose parent went first is already gone.
            auto it = std::find_if(
                _objects.begin(), _objects.end(),
                [object](const std::unique_ptr<SceneObject>& owned) { return owned.get() == object; });
            if (it != _objects.end()) DestroyNow(*object);
        }
    }
}

void World::DestroyNow(SceneObject& object) {
    while (!object._children.empty()) DestroyNow(*object._children.back());
    for (auto& component : object._components) {
        Component& c = *component;
        _routines.StopAll(&c);
        if (c._onEnableCalled) {
            c._onEnableCalled = false;
            c.OnDisable();
        }
        if (c._awoken) c.OnDestroy();
        c._destroyed = true;
    }
    if (object._parent) std::erase(object._parent->_children, &object);
    object._parent = nullptr;
    SceneObject::NoteHierarchyChange();
    const auto owned = [&object](Component* c) { return c->_object == &object; };
    std::erase_if(_components, owned);
    std::erase_if(_unstarted, owned);
    std::erase_if(_fixedUpdates, owned);
    std::erase_if(_updates, owned);
    std::erase_if(_lateUpdates, owned);
    std::erase(_pendingDestroy, &object);
    if (object._moveNoted) std::erase(_moved, &object);
    std::erase_if(_objects,
                  [&object](const std::unique_ptr<SceneObject>& owned) { return owned.get() == &object; });
}

void World::ApplicationPause(bool paused) {
    ForEachLive([paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::ApplicationQuit() {
    ForEachLive([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace eng
