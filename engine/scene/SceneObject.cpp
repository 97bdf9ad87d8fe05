/*
 * Keeps the tree's parent links, active flags and component tables in step with the World.
 * SetActive and SetParent store the new state first, then refresh the cached active flags down the
 * subtree, and call World::SyncSubtree last, so the hooks it runs see a finished tree.
 * AddComponent likewise fills in the kind bits and the slot before RegisterComponent, which may
 * run Awake and OnEnable at once.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name, int scene)
    : _world(world), _name(std::move(name)), _scene(scene) {}

SceneObject::~SceneObject() {
    if (_handleToken) *_handleToken = nullptr;
}

std::shared_ptr<SceneObject*> SceneObject::HandleToken() const {
    if (!_handleToken) _handleToken = std::make_shared<SceneObject*>(const_cast<SceneObject*>(this));
    return _handleToken;
}

std::string SceneObject::Path() const {
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

void SceneObject::RefreshActiveInHierarchy() {
    const bool active = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    // An unchanged node ends the walk: its children depend only on this flag and their own, so
    // theirs still hold.
    if (active == _activeInHierarchy) return;
    _activeInHierarchy = active;
    for (SceneObject* child : _children) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    NoteHierarchyChange();
    RefreshActiveInHierarchy();
    _world.SyncSubtree(*this);
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == _parent || parent == this) return;
    for (SceneObject* node = parent; node; node = node->_parent)
        if (node == this) return;  // would make a cycle
    // Read while the old parent is still linked; after the relink the same local values would give
    // another world pose.
    const Vector3 position = _transform.Position();
    const glm::quat rotation = _transform.Rotation();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    NoteHierarchyChange();
    if (_parent) {
        _parent->_children.push_back(this);
        SetSceneRecursive(_parent->_scene);
    }
    RefreshActiveInHierarchy();
    // Keeps the world pose, as reparenting in an editor does.
    _transform.Moved();
    _transform.SetPosition(position);
    _transform.SetRotation(rotation);
    _world.SyncSubtree(*this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._object = this;
    ref._kinds = ref.KindBits();
    _kinds |= ref._kinds;
    // A value of 0 or below takes no slot, and a second component of a slot leaves the first
    // there, so GetComponent returns the earliest added.
    if (const int slot = static_cast<int>(ref.TypedSlot()); slot > 0 && !_slots[slot]) _slots[slot] = &ref;
    _components.push_back(std::move(component));
    NoteHierarchyChange();
    _world.RegisterComponent(ref);
    return ref;
}

void SceneObject::SetSceneRecursive(int scene) {
    _scene = scene;
    for (SceneObject* child : _children) child->SetSceneRecursive(scene);
}

}  // namespace eng
