#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class Component;
class SceneObject;

// A component lists its serialised fields once, in VisitFields; content loading (and any tool that
// inspects fields) walks them through this interface. A visitor only writes a field the file mentions.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Vector4& value) = 0;
    virtual void Field(std::string_view name, std::vector<int>& value) = 0;
    virtual void Field(std::string_view name, std::vector<float>& value) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void Field(std::string_view name, SceneObject*& value) = 0;
    virtual void Field(std::string_view name, std::vector<SceneObject*>& value) = 0;

    // A reference to a component of type T on a scene object named by its path.
    template <class T>
    requires std::is_polymorphic_v<T>
    void Field(std::string_view name, T*& value) {
        // Starts from the field's value, so that a visitor that reads (a copier) sees it.
        Component* found = dynamic_cast<Component*>(value);
        if (ComponentField(name, found, &Matches<T>)) value = dynamic_cast<T*>(found);
    }

    template <class T>
    requires std::is_polymorphic_v<T>
    void Field(std::string_view name, std::vector<T*>& value) {
        std::vector<Component*> found;
        for (T* component : value) found.push_back(dynamic_cast<Component*>(component));
        if (!ComponentListField(name, found, &Matches<T>)) return;
        value.clear();
        for (Component* component : found) value.push_back(component ? dynamic_cast<T*>(component) : nullptr);
    }

    // An enum stored as its integer value; a reader refuses a value outside the enum's range.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        static_assert(HasEnumRange<E>, "an enum read from content declares its values with ENG_ENUM_RANGE");
        int raw = static_cast<int>(value);
        EnumField(name, raw, EnumRange<E>::First, EnumRange<E>::Last, EnumRange<E>::Name);
        value = static_cast<E>(raw);
    }

    // A list of plain records, each with its own VisitFields.
    template <class R>
    requires requires(R& record, FieldVisitor& visitor) { record.VisitFields(visitor); }
    void Field(std::string_view name, std::vector<R>& records) {
        std::size_t count = records.size();
        if (!BeginRecords(name, count)) return;
        records.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            BeginRecord(i);
            records[i].VisitFields(*this);
            EndRecord();
        }
        EndRecords();
    }

    // One nested record.
    template <class R>
    requires requires(R& record, FieldVisitor& visitor) { record.VisitFields(visitor); }
    void Field(std::string_view name, R& record) {
        if (!BeginNested(name)) return;
        record.VisitFields(*this);
        EndNested();
    }

protected:
    // `value` holds an enumerator of `type` from `first` to `last`; a visitor that only copies values
    // treats it as the int it is.
    virtual void EnumField(std::string_view name, int& value, int first, int last, std::string_view type) {
        (void)first;
        (void)last;
        (void)type;
        Field(name, value);
    }
    using ComponentMatcher = bool (*)(const Component*);
    // Return true when the file set the field; `value` then holds the resolved component (or null).
    virtual bool ComponentField(std::string_view name, Component*& value, ComponentMatcher matches) = 0;
    virtual bool ComponentListField(std::string_view name, std::vector<Component*>& value,
                                    ComponentMatcher matches) = 0;
    virtual bool BeginRecords(std::string_view name, std::size_t& count) = 0;
    virtual void BeginRecord(std::size_t index) = 0;
    virtual void EndRecord() = 0;
    virtual void EndRecords() = 0;
    virtual bool BeginNested(std::string_view name) = 0;
    virtual void EndNested() = 0;

private:
    template <class T>
    static bool Matches(const Component* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }
};

}  // namespace eng
