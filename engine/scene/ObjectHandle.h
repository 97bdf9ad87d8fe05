#pragma once

#include <memory>

#include "engine/scene/SceneObject.h"

namespace eng {

// A weak reference to a scene object: it reads as null once the object is asked to go (Destroy) or is gone,
// so a holder notices a target destroyed behind its back instead of reading freed memory. Making one
// allocates once per object (the object's shared token); copying and reading allocate nothing.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(const SceneObject* object)
        : _token(object ? object->HandleToken() : std::shared_ptr<SceneObject*>()) {}

    // The object while it lives and is not on its way out; null otherwise.
    SceneObject* Get() const {
        SceneObject* object = _token ? *_token : nullptr;
        return object && !object->IsDestroyRequested() ? object : nullptr;
    }
    bool IsAlive() const { return Get() != nullptr; }
    // Whether the handle was ever given an object (alive or not).
    bool IsSet() const { return _token != nullptr; }
    void Reset() { _token.reset(); }

    bool Refers(const SceneObject* object) const { return object && _token && *_token == object; }

private:
    std::shared_ptr<SceneObject*> _token;
};

// A weak reference to a component, through its object's handle.
template <class T>
class ComponentHandle {
public:
    ComponentHandle() = default;
    explicit ComponentHandle(T* component)
        : _object(component ? &component->Object() : nullptr), _component(component) {}

    T* Get() const { return _object.IsAlive() ? _component : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // The pointer it was made with, alive or not: only for comparing, never for reading.
    const T* Raw() const { return _component; }

private:
    ObjectHandle _object;
    T* _component = nullptr;
};

}  // namespace eng
