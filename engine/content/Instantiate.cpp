/*
 * Copies a scene object with its components and children inside the same world. CopyTree first
 * builds the whole tree of copies and notes which copy belongs to which original. Then, for each
 * pair of components, a FieldReader puts the original's fields on a tape and a FieldWriter plays
 * the tape back into the copy. Both passes go through the component's own VisitFields, so the tape
 * needs no names: the order of visiting ties a value to its field.
 */
#include "engine/content/Instantiate.h"

#include <fmt/format.h>

#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// Records are written as their count; nested records need no entry of their own.
struct RecordCount {
    // A type of its own, so that the writer can tell the start of a record list from an ordinary
    // number on the tape.
    std::size_t count = 0;
};
using FieldValue = std::variant<bool, int, float, double, std::string, Vector2, Vector3, Vector4,
                                std::vector<int>, std::vector<float>, std::vector<std::string>, SceneObject*,
                                std::vector<SceneObject*>, Component*, std::vector<Component*>, RecordCount>;

// Reads every field of a component, in visiting order.
class FieldReader final : public FieldVisitor {
public:
    explicit FieldReader(std::vector<FieldValue>& tape) : _tape(tape) {}

    void Field(std::string_view, bool& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, int& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, float& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, double& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, std::string& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, Vector2& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, Vector3& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, Vector4& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, std::vector<int>& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, std::vector<float>& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, std::vector<std::string>& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, SceneObject*& value) override { _tape.emplace_back(value); }
    void Field(std::string_view, std::vector<SceneObject*>& value) override { _tape.emplace_back(value); }
    using FieldVisitor::Field;

protected:
    // Returning false tells the Field template not to write the pointer back, so reading leaves
    // the original as it was.
    bool ComponentField(std::string_view, Component*& value, ComponentMatcher) override {
        _tape.emplace_back(value);
        return false;
    }
    bool ComponentListField(std::string_view, std::vector<Component*>& value, ComponentMatcher) override {
        _tape.emplace_back(value);
        return false;
    }
    // True sends the walk on into the records, and the unchanged count makes the template's resize
    // a no-op. Two records of an int and a float give the tape RecordCount{2}, int, float, int,
    // float.
    bool BeginRecords(std::string_view, std::size_t& count) override {
        _tape.emplace_back(RecordCount{count});
        return true;
    }
    void BeginRecord(std::size_t) override {}
    void EndRecord() override {}
    void EndRecords() override {}
    bool BeginNested(std::string_view) override { return true; }
    void EndNested() override {}

private:
    std::vector<FieldValue>& _tape;
};

// Originals and their copies, filled by CopyTree and complete before the first field is written.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    SceneObject* Map(SceneObject* object) const {
        // What has no entry maps to itself, so a reference to something outside the copied tree
        // stays shared with the original, and null stays null.
        auto it = objects.find(object);
        return it == objects.end() ? object : it->second;
    }
    Component* Map(Component* component) const {
        auto it = components.find(component);
        return it == components.end() ? component : it->second;
    }
};

// Writes the read fields into the copy, pointing references inside the original at their copies.
class FieldWriter final : public FieldVisitor {
public:
    // Holds the tape and the map by reference and the text of `where` as a view, so all three must
    // outlive the writer.
    FieldWriter(const std::vector<FieldValue>& tape, const CopyMap& map, std::string_view where)
        : _tape(tape), _map(map), _where(where) {}

    bool Failed() const { return _failed; }

    void Field(std::string_view name, bool& value) override { Take(name, value); }
    void Field(std::string_view name, int& value) override { Take(name, value); }
    void Field(std::string_view name, float& value) override { Take(name, value); }
    void Field(std::string_view name, double& value) override { Take(name, value); }
    void Field(std::string_view name, std::string& value) override { Take(name, value); }
    void Field(std::string_view name, Vector2& value) override { Take(name, value); }
    void Field(std::string_view name, Vector3& value) override { Take(name, value); }
    void Field(std::string_view name, Vector4& value) override { Take(name, value); }
    void Field(std::string_view name, std::vector<int>& value) override { Take(name, value); }
    void Field(std::string_view name, std::vector<float>& value) override { Take(name, value); }
    void Field(std::string_view name, std::vector<std::string>& value) override { Take(name, value); }
    void Field(std::string_view name, SceneObject*& value) override {
        // The tape holds the original's pointer; it is swapped for the copy's only when the take
        // succeeded, since otherwise `value` is still the copy's own default.
        if (Take(name, value)) value = _map.Map(value);
    }
    void Field(std::string_view name, std::vector<SceneObject*>& value) override {
        if (Take(name, value))
            for (SceneObject*& object : value) object = _map.Map(object);
    }
    using FieldVisitor::Field;

protected:
    bool ComponentField(std::string_view name, Component*& value, ComponentMatcher) override {
        if (!Take(name, value)) return false;
        value = _map.Map(value);
        // True makes the Field template cast the mapped pointer back to the field's type and store
        // it.
        return true;
    }
    bool ComponentListField(std::string_view name, std::vector<Component*>& value,
                            ComponentMatcher) override {
        if (!Take(name, value)) return false;
        for (Component*& component : value) component = _map.Map(component);
        return true;
    }
    bool BeginRecords(std::string_view name, std::size_t& count) override {
        RecordCount records;
        if (!Take(name, records)) return false;
        // The template resizes the copy's list to this count before visiting its records, so a
        // list the component filled by default shrinks or grows to match the original's.
        count = records.count;
        return true;
    }
    void BeginRecord(std::size_t) override {}
    void EndRecord() override {}
    void EndRecords() override {}
    // A nested record has no entry on the tape, so there is nothing to match here; after a failure
    // it is skipped whole.
    bool BeginNested(std::string_view) override { return !_failed; }
    void EndNested() override {}

private:
    template <class T>
    bool Take(std::string_view name, T& value) {
        // The first mismatch ends the copying for this component, because from there on the
        // position on the tape no longer tells which field a value belongs to.
        if (_failed) return false;
        // Only position and type are compared; the name serves the log. With the tape int 3, float
        // 0.5, a copy that asks for an int gets 3, and if it then asks for a string it fails at
        // the float and keeps its defaults from there.
        if (_next >= _tape.size() || !std::holds_alternative<T>(_tape[_next])) {
            // A component that visits different fields on its copy: what is left keeps its defaults.
            Log::Error(fmt::format("Instantiate. {}: field '{}' does not match the original", _where, name));
            _failed = true;
            return false;
        }
        value = std::get<T>(_tape[_next++]);
        return true;
    }

    const std::vector<FieldValue>& _tape;
    const CopyMap& _map;
    std::string_view _where;
    std::size_t _next = 0;
    bool _failed = false;
};

struct ComponentPair {
    Component* original;
    Component* copy;
};

// Builds the copy of one object and, by recursion, of its children, parents first. Components are
// made by the registry with their default fields; `map` and `pairs` collect them for the second
// pass.
SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, const ComponentRegistry& registry,
                      CopyMap& map, std::vector<ComponentPair>& pairs) {
    World& world = original.GetWorld();
    SceneObject& copy = world.CreateObject(original.Name(), parent);
    map.objects.emplace(&original, &copy);
    copy.SetActive(original.ActiveSelf());
    Transform& transform = copy.GetTransform();
    transform.SetLocalPosition(original.GetTransform().LocalPosition());
    transform.SetLocalRotation(original.GetTransform().LocalRotation());
    transform.SetLocalScale(original.GetTransform().LocalScale());
    for (const auto& component : original.Components()) {
        std::unique_ptr<Component> made = registry.Create(component->TypeName());
        if (!made) {
            Log::Error(fmt::format("Instantiate. {}: unknown component type '{}' is left out",
                                   original.Path(), component->TypeName()));
            // Leaves the component out of the map and the pairs too, so no fields are read or
            // written for it.
            continue;
        }
        Component& added = copy.AddComponent(std::move(made));
        added.SetEnabled(component->Enabled());
        map.components.emplace(component.get(), &added);
        pairs.push_back({component.get(), &added});
    }
    for (const SceneObject* child : original.Children()) CopyTree(*child, &copy, registry, map, pairs);
    return copy;
}

}  // namespace

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent,
                         const ComponentRegistry& registry) {
    World& world = original.GetWorld();
    // Stays suspended through both passes, so activation resumes only when the copies have their
    // fields and references.
    world.SuspendActivation();
    CopyMap map;
    std::vector<ComponentPair> pairs;
    // The whole tree has to exist before any field is written: a component on the root may refer
    // to one on a child, and its copy can be looked up only once that child has been copied.
    SceneObject& copy = CopyTree(original, parent, registry, map, pairs);
    std::vector<FieldValue> tape;
    for (const ComponentPair& pair : pairs) {
        // Each writer starts at the first entry, so the tape must hold the fields of this one
        // component alone.
        tape.clear();
        FieldReader reader(tape);
        pair.original->VisitFields(reader);
        // A named string rather than a temporary, because the writer keeps only a view of it for
        // its error line.
        const std::string where =
            fmt::format("{} {}", pair.original->Object().Path(), pair.original->TypeName());
        FieldWriter writer(tape, map, where);
        pair.copy->VisitFields(writer);
    }
    world.ResumeActivation();
    return copy;
}

}  // namespace eng
