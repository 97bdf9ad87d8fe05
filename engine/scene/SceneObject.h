#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class World;

// A node of the scene: a name, its own active flag, a parent, children, a transform and components.
// Owned by the World; destroyed at the end of the frame in which Destroy is asked for.
class SceneObject {
public:
    SceneObject(World& world, std::string name, int scene);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Names from the root down, joined by '/'.
    std::string Path() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    void SetParent(SceneObject* parent);
    const std::vector<SceneObject*>& Children() const { return _children; }
    SceneObject* FindChild(std::string_view name) const;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        if constexpr (requires { T::kSlot; })
            return static_cast<T*>(_slots[static_cast<int>(T::kSlot)]);  // a slotted kind has no subclasses
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (SceneObject* child : _children)
            if (T* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    // Clears the buffer and fills it with every component that is a T (a class or an interface), in order.
    // A buffer that is reused allocates nothing once it has the capacity.
    template <class T>
    int GetComponents(std::vector<T*>& results) const {
        results.clear();
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get())) results.push_back(typed);
        return static_cast<int>(results.size());
    }
    // The T components of this object or, when it has none, of its parent; none without a parent.
    template <class T>
    int GetComponentsOnSelfOrParent(std::vector<T*>& results) const {
        if (GetComponents(results) > 0 || !_parent) return static_cast<int>(results.size());
        return _parent->GetComponents(results);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // True when a component of that typed slot is on the object.
    bool HasSlot(ComponentSlot slot) const { return _slots[static_cast<int>(slot)] != nullptr; }
    // True when a component of that kind (component_kind) is on the object; components stay until the object goes.
    bool HasKind(std::uint32_t kind) const { return (_kinds & kind) != 0; }

    // Counts, for the whole process, the changes that a layout built from the hierarchy depends on:
    // activation, parents, components and their enabled flags, destruction, and what the UI notes itself
    // (a node's rectangle, its scale, a canvas). A cache that saw the same count is still current.
    static std::uint64_t HierarchyVersion() { return _hierarchyVersion; }
    static void NoteHierarchyChange() { ++_hierarchyVersion; }

    World& GetWorld() const { return _world; }
    int Scene() const { return _scene; }
    bool IsPersistent() const { return _scene == kPersistentScene; }
    bool IsDestroyRequested() const { return _destroyRequested; }
    // The token weak handles share (ObjectHandle.h): made on first use, cleared when the object goes.
    std::shared_ptr<SceneObject*> HandleToken() const;

    static constexpr int kPersistentScene = -1;

private:
    friend class World;
    void SetSceneRecursive(int scene);
    // Active in the hierarchy is kept for every node and set again down the subtree when a flag or a
    // parent changes, before any hook of the change runs.
    void RefreshActiveInHierarchy();

    static inline std::uint64_t _hierarchyVersion = 1;

    World& _world;
    std::string _name;
    int _scene;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    // Destroyed; the world frees it soon.
    bool _dead = false;
    bool _moveNoted = false;
    // The order of making, among the world's objects.
    std::uint64_t _serial = 0;
    std::uint32_t _kinds = 0;
    mutable std::shared_ptr<SceneObject*> _handleToken;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    Component* _slots[static_cast<int>(ComponentSlot::Count)] = {};
};

}  // namespace eng
