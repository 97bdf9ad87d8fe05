#pragma once

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {

class FieldVisitor;
class SceneObject;
class World;

// Kinds the engine looks up on many objects every frame (the UI's layout): an object keeps its first
// component of each in a slot, so the look-up is not a search.
enum class ComponentSlot : unsigned char { None, RectTransform, Canvas, RectMask, Count };

// Kinds that engine systems pick out of an object's components on every move or step (the physics'
// colliders and moving bodies): a bit each, read once when the component is added, so that finding them is
// a mask test rather than a cast per component. Subclasses keep their base's bits.
namespace component_kind {
inline constexpr std::uint32_t kCollider = 1u << 0;
inline constexpr std::uint32_t kBody = 1u << 1;
}  // namespace component_kind

// A behaviour on a scene object. The engine calls the hooks: Awake once when the object is first active,
// OnEnable/OnDisable as the component becomes active and enabled or stops being so, Start once before its
// first Update, the frame hooks while active and enabled, OnDestroy when destroyed at the end of a frame.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The name content files use for this type.
    virtual std::string_view TypeName() const = 0;
    // Serialised fields, declared once; content loading fills them and keeps constructor defaults.
    virtual void VisitFields(FieldVisitor& visitor) {}
    // After content filled every field: one line per value the component cannot work with; any line
    // rejects the file.
    virtual void CheckContent(std::vector<std::string>& faults) const {}
    virtual ComponentSlot TypedSlot() const { return ComponentSlot::None; }
    virtual std::uint32_t KindBits() const { return 0; }
    bool HasKind(std::uint32_t kind) const { return (_kinds & kind) != 0; }

    SceneObject& Object() const { return *_object; }
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Routines run while the object is active and not going away; a disabled component keeps them.
    bool CanRunRoutines() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that keeps these three as they are leaves the frame's passes after their first call.
    virtual void Update(float deltaTime) { _noUpdate = true; }
    virtual void FixedUpdate() { _noFixedUpdate = true; }
    virtual void LateUpdate(float deltaTime) { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    bool _destroyed = false;
    bool _noUpdate = false;
    bool _noFixedUpdate = false;
    bool _noLateUpdate = false;
    // Which of the world's phase lists hold it (a bit per list), and its place in the order of addition.
    std::uint8_t _listed = 0;
    std::uint32_t _kinds = 0;
    std::uint64_t _order = 0;
};

// Declares the content type name of a component next to its class.
// Gives a component kind its slot; the class declares kSlot and TypedSlot() with it.
#define ENG_COMPONENT_SLOT(SlotName)                                             \
public:                                                                         \
    static constexpr ::eng::ComponentSlot kSlot = ::eng::ComponentSlot::SlotName; \
    ::eng::ComponentSlot TypedSlot() const override {                                \
        return kSlot;                                                           \
    }                                                                           \
                                                                                \
private:

#define ENG_COMPONENT(TypeNameText)                             \
public:                                                         \
    static constexpr std::string_view kTypeName = TypeNameText; \
    std::string_view TypeName() const override {                \
        return kTypeName;                                       \
    }                                                           \
                                                                \
private:

}  // namespace eng
