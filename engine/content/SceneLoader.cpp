/*
 * Builds the objects of a JSON scene text in a World, either all of them or none. With activation
 * suspended, Builder first creates the objects and components and queues each component's fields;
 * only then does JsonFieldReader fill them, because a field may refer by path to an object that
 * stands later in the text. CheckContent comes last, on the filled components. Faults are
 * collected in one error list instead of ending the load at the first, and if the list is not
 * empty the created objects are destroyed before activation resumes.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentJson.h"
#include "engine/content/JsonReader.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

using Json = content::JsonValue;

// A component waiting for its fields. fields points into the JSON document, which must therefore
// outlive the queue, and is null when the component has no "fields" key. where is the path that
// error lines show.
struct PendingComponent {
    Component* component;
    const Json* fields;
    std::string where;
};

using content::ErrorList;

// The names of an object's members that `known` refuses, in name order and each once, as the reader of the
// files before this one reported them.
using content::WholeNumber;

// The returned views point into the document and are good only as long as it is. The sort is
// needed by unique, which drops equal neighbours only: b, a, b becomes a, b.
template <class Known>
std::vector<std::string_view> UnknownKeys(const Json& object, Known known) {
    std::vector<std::string_view> unknown;
    for (const Json& member : object)
        if (!known(member.Key())) unknown.push_back(member.Key());
    if (unknown.size() > 1) {
        std::sort(unknown.begin(), unknown.end());
        unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    }
    return unknown;
}

// Reads a component's fields from its JSON object; every key the component does not declare is a fault.
class JsonFieldReader final : public FieldVisitor {
public:
    // The first frame is the component's own "fields" object. Records and nested objects put
    // further frames on top, and every lookup goes to the top one, so each successful Begin call
    // needs its End.
    JsonFieldReader(const Json& fields, std::string where, World& world, ErrorList& errors)
        : _world(world), _errors(errors) {
        _frames.push_back({&fields, std::move(where), {}});
    }

    // Must follow VisitFields: a key is unknown when no lookup has asked for it, so an earlier
    // call would report every key.
    void Finish() {
        Frame& frame = _frames.back();
        ReportUnknown(frame);
    }

    // The Field overloads share this pattern: a missing key keeps the value the component already
    // has and is no error; a value of the wrong kind adds an error and leaves the field alone.
    void Field(std::string_view name, bool& value) override {
        if (const Json* v = Find(name)) {
            if (v->IsBool())
                value = v->Bool();
            else
                Fault(name, "expected true or false");
        }
    }
    void Field(std::string_view name, int& value) override {
        if (const Json* v = Find(name)) ReadInt(name, *v, value);
    }
    void Field(std::string_view name, float& value) override {
        if (const Json* v = Find(name)) {
            // Whole numbers pass as well, so a file may say 1 where 1.0 is meant.
            if (v->IsNumber())
                value = v->Float();
            else
                Fault(name, "expected a number");
        }
    }
    void Field(std::string_view name, double& value) override {
        if (const Json* v = Find(name)) {
            if (v->IsNumber())
                value = v->Double();
            else
                Fault(name, "expected a number");
        }
    }
    void Field(std::string_view name, std::string& value) override {
        if (const Json* v = Find(name)) {
            if (v->IsString())
                value = std::string(v->String());
            else
                Fault(name, "expected a string");
        }
    }
    // ReadVector writes through a pointer to the first component and relies on the others
    // following it directly in memory.
    void Field(std::string_view name, Vector2& value) override { ReadVector(name, &value[0], 2); }
    void Field(std::string_view name, Vector3& value) override { ReadVector(name, &value[0], 3); }
    void Field(std::string_view name, Vector4& value) override { ReadVector(name, &value[0], 4); }
    void Field(std::string_view name, std::vector<int>& value) override {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->IsArray()) return Fault(name, "expected an array of integers");
        // Filled aside and moved in only when every element is good, so a fault in the third
        // element does not leave two new ones in the field. An empty array is valid and empties
        // the field.
        std::vector<int> result;
        for (const Json& element : *v) {
            int item = 0;
            if (!ReadInt(name, element, item)) return;
            result.push_back(item);
        }
        value = std::move(result);
    }
    void Field(std::string_view name, std::vector<float>& value) override {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->IsArray()) return Fault(name, "expected an array of numbers");
        std::vector<float> result;
        for (const Json& element : *v) {
            if (!element.IsNumber()) return Fault(name, "expected an array of numbers");
            result.push_back(element.Float());
        }
        value = std::move(result);
    }
    void Field(std::string_view name, std::vector<std::string>& value) override {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->IsArray()) return Fault(name, "expected an array of strings");
        std::vector<std::string> result;
        for (const Json& element : *v) {
            if (!element.IsString()) return Fault(name, "expected an array of strings");
            result.emplace_back(element.String());
        }
        value = std::move(result);
    }
    void Field(std::string_view name, SceneObject*& value) override {
        if (const Json* v = Find(name)) ResolveObject(name, *v, value);
    }
    void Field(std::string_view name, std::vector<SceneObject*>& value) override {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->IsArray()) return Fault(name, "expected an array of scene object paths");
        std::vector<SceneObject*> result;
        for (const Json& element : *v) {
            // A null in the array is kept as a null entry, so the positions in the list match
            // those in the file.
            SceneObject* object = nullptr;
            if (!ResolveObject(name, element, object)) return;
            result.push_back(object);
        }
        value = std::move(result);
    }

protected:
    // first and last are both allowed. The range is tested on the 64-bit number before the cast,
    // so 4294967297 is refused and not taken for 1.
    void EnumField(std::string_view name, int& value, int first, int last, std::string_view type) override {
        const Json* v = Find(name);
        if (!v) return;
        const std::optional<std::int64_t> number = WholeNumber(*v);
        if (!number || *number < first || *number > last)
            return Fault(name, fmt::format("expected a value of {} from {} to {}", type, first, last));
        value = static_cast<int>(*number);
    }
    // The result says whether value was set: false for a missing key as well as for a fault, true
    // with a null pointer when the file says null.
    bool ComponentField(std::string_view name, Component*& value, ComponentMatcher matches) override {
        const Json* v = Find(name);
        if (!v) return false;
        return ResolveComponent(name, *v, value, matches);
    }
    bool ComponentListField(std::string_view name, std::vector<Component*>& value,
                            ComponentMatcher matches) override {
        const Json* v = Find(name);
        if (!v) return false;
        if (!v->IsArray()) {
            Fault(name, "expected an array of scene object paths");
            return false;
        }
        std::vector<Component*> result;
        for (const Json& element : *v) {
            Component* component = nullptr;
            // One unresolved element gives up the whole list, and value keeps what it held.
            if (!ResolveComponent(name, element, component, matches)) return false;
            result.push_back(component);
        }
        value = std::move(result);
        return true;
    }
    // Pushes onto _lists only when it returns true, so EndRecords belongs to a true result alone.
    // On false, count is left as it was.
    bool BeginRecords(std::string_view name, std::size_t& count) override {
        const Json* v = Find(name);
        if (!v) return false;
        if (!v->IsArray()) {
            Fault(name, "expected an array of records");
            return false;
        }
        count = v->Size();
        // A stack, since a record may hold a list of records itself. The path is built now because
        // it comes from the top frame, which is a different one once BeginRecord has run.
        _lists.push_back({v, std::string(FieldPath(name))});
        return true;
    }
    void BeginRecord(std::size_t index) override {
        const auto& list = _lists.back();
        const Json& element = (*list.array)[index];
        std::string where = fmt::format("{}[{}]", list.where, index);
        if (!element.IsObject()) {
            _errors.Add(where, "expected an object");
            // A bad record still gets a frame, over a null value: its fields find nothing and stay
            // as they are, and EndRecord has a frame to pop.
            _frames.push_back({&kEmpty, std::move(where), {}});
            return;
        }
        _frames.push_back({&element, std::move(where), {}});
    }
    // The names asked for are kept per frame, so each record is checked for unknown keys on its
    // own, before its frame goes.
    void EndRecord() override {
        ReportUnknown(_frames.back());
        _frames.pop_back();
    }
    void EndRecords() override { _lists.pop_back(); }
    // As with BeginRecords, false means that nothing was pushed, and EndNested must not follow.
    bool BeginNested(std::string_view name) override {
        const Json* v = Find(name);
        if (!v) return false;
        if (!v->IsObject()) {
            Fault(name, "expected an object");
            return false;
        }
        _frames.push_back({v, std::string(FieldPath(name)), {}});
        return true;
    }
    void EndNested() override {
        ReportUnknown(_frames.back());
        _frames.pop_back();
    }

private:
    // A JSON object being read, its path for error lines, and the names asked for so far.
    // std::less<> lets the set be searched with a string_view without building a string.
    struct Frame {
        const Json* object;
        std::string where;
        std::set<std::string, std::less<>> seen;
    };
    struct List {
        const Json* array;
        std::string where;
    };

    // Notes the name before looking it up, whether or not the key is there. A key with a bad value
    // is thus reported for its value and not a second time as unknown.
    const Json* Find(std::string_view name) {
        Frame& frame = _frames.back();
        frame.seen.insert(std::string(name));
        return frame.object->Find(name);
    }

    // Paths grow with the frames, so a field in a record reads like
    // objects[0].components[1].fields.items[2].name.
    std::string FieldPath(std::string_view name) const {
        return fmt::format("{}.{}", _frames.back().where, name);
    }

    void Fault(std::string_view name, std::string_view what) { _errors.Add(FieldPath(name), what); }

    void ReportUnknown(const Frame& frame) {
        for (std::string_view key :
             UnknownKeys(*frame.object, [&](std::string_view k) { return frame.seen.contains(k); }))
            _errors.Add(fmt::format("{}.{}", frame.where, key), "unknown field");
    }

    // Two refusals share one message: no whole number, or one outside 32 bits such as 2147483648.
    // value is written only when the result is true.
    bool ReadInt(std::string_view name, const Json& v, int& value) {
        if (const std::optional<std::int64_t> wide = WholeNumber(v)) {
            if (*wide >= INT32_MIN && *wide <= INT32_MAX) {
                value = static_cast<int>(*wide);
                return true;
            }
        }
        Fault(name, "expected a 32-bit integer");
        return false;
    }

    void ReadVector(std::string_view name, float* out, int size) {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->IsArray() || static_cast<int>(v->Size()) != size) {
            return Fault(name, fmt::format("expected an array of {} numbers", size));
        }
        // Room for four, the largest size the callers pass; a longer vector type needs a larger
        // array. The numbers wait here so that a bad last one leaves out untouched.
        float values[4];
        for (int i = 0; i < size; ++i) {
            if (!(*v)[i].IsNumber())
                return Fault(name, fmt::format("expected an array of {} numbers", size));
            values[i] = (*v)[i].Float();
        }
        for (int i = 0; i < size; ++i) out[i] = values[i];
    }

    // True means that value was set, null included. The path is looked up in the world and not in
    // the JSON, so the target must already exist; this is why fields wait until Builder has
    // created the objects.
    bool ResolveObject(std::string_view name, const Json& v, SceneObject*& value) {
        if (v.IsNull()) {
            value = nullptr;
            return true;
        }
        if (!v.IsString()) {
            Fault(name, "expected a scene object path or null");
            return false;
        }
        SceneObject* object = _world.Find(std::string(v.String()));
        if (!object) {
            Fault(name, fmt::format("no scene object '{}'", std::string(v.String())));
            return false;
        }
        value = object;
        return true;
    }

    // A component is referred to by the path of its object. The first one that matches accepts, in
    // the object's own order, is taken, so a second component of the same type cannot be reached
    // this way.
    bool ResolveComponent(std::string_view name, const Json& v, Component*& value, ComponentMatcher matches) {
        SceneObject* object = nullptr;
        if (!ResolveObject(name, v, object)) return false;
        if (!object) {
            value = nullptr;
            return true;
        }
        for (const auto& component : object->Components()) {
            if (matches(component.get())) {
                value = component.get();
                return true;
            }
        }
        Fault(name,
              fmt::format("scene object '{}' has no component of the field's type", std::string(v.String())));
        return false;
    }

    static inline const Json kEmpty{};  // null: no members
    World& _world;
    ErrorList& _errors;
    std::vector<Frame> _frames;
    std::vector<List> _lists;
};

void ReadTransform(const Json& node, SceneObject& object, const std::string& where, ErrorList& errors) {
    // False for a missing key and for a bad one, but only the bad one adds an error. The fallback
    // pose set after a bad one does not last, since the error has the whole load rejected.
    auto readVec = [&](const char* key, Vector3& out) {
        const Json* it = node.Find(key);
        if (!it) return false;
        if (!it->IsArray() || it->Size() != 3 || !(*it)[0].IsNumber() || !(*it)[1].IsNumber() ||
            !(*it)[2].IsNumber()) {
            errors.Add(fmt::format("{}.{}", where, key), "expected an array of 3 numbers");
            return false;
        }
        out = Vector3((*it)[0].Float(), (*it)[1].Float(), (*it)[2].Float());
        return true;
    };
    // The file gives the pose under the parent, and a key left out means none: a new object keeps its world
    // pose when it is put under its parent, which would leave it offset by the parent's pose instead.
    Vector3 value(0.0f);
    object.GetTransform().SetLocalPosition(readVec("position", value) ? value : Vector3(0.0f));
    value = Vector3(0.0f);
    object.GetTransform().SetLocalRotation(readVec("rotation", value) ? Transform::FromEuler(value)
                                                                      : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Without a usable key the object keeps the scale it has; there is no fallback as for position
    // and rotation.
    if (readVec("scale", value)) object.GetTransform().SetLocalScale(value);
}

// Walks the tree parent before child and creates objects as it goes. It leaves two lists to
// LoadParsed: created, to take everything back after a fault, and pending, to fill the fields
// later. Of "fields" it checks only that it is an object.
class Builder {
public:
    Builder(World& world, const ComponentRegistry& registry, ErrorList& errors)
        : _world(world), _registry(registry), _errors(errors) {}

    // Hands each entry to Object, which comes back here one level deeper for its children. The top
    // list has depth 1, so MaxDepth levels of objects are accepted, and an empty "children" list
    // below the last level is still fine.
    void Objects(const Json& list, SceneObject* parent, const std::string& where, std::size_t depth = 1) {
        if (!list.IsArray()) return _errors.Add(where, "expected an array of objects");
        // Every walk of the hierarchy (world positions, activation, destruction) recurses; a deeper file
        // would overflow the stack long before it meant anything.
        if (depth > SceneLoader::MaxDepth && !list.Empty())
            return _errors.Add(where,
                               fmt::format("objects nested deeper than {} levels", SceneLoader::MaxDepth));
        for (std::size_t i = 0; i < list.Size(); ++i)
            Object(list[i], parent, fmt::format("{}[{}]", where, i), depth);
    }

    std::vector<SceneObject*> created;
    std::vector<PendingComponent> pending;

private:
    void Object(const Json& node, SceneObject* parent, const std::string& where, std::size_t depth) {
        static const std::set<std::string, std::less<>> kKeys = {
            "name", "active", "persistent", "position", "rotation", "scale", "components", "children"};
        if (!node.IsObject()) return _errors.Add(where, "expected an object");
        for (std::string_view key : UnknownKeys(node, [](std::string_view k) { return kKeys.contains(k); }))
            _errors.Add(fmt::format("{}.{}", where, key), "unknown key");
        const Json* name = node.Find("name");
        // Without a usable name no object is created and everything below the node is skipped, so
        // faults further down stay unreported until the name is there.
        if (!name || !name->IsString() || name->String().empty()) {
            _errors.Add(fmt::format("{}.name", where), "expected a non-empty string");
            return;
        }
        SceneObject& object = _world.CreateObject(std::string(name->String()), parent);
        // Listed before the rest is read, so that whatever fails later, the rejected load can find
        // the object and destroy it.
        created.push_back(&object);
        if (const Json* active = node.Find("active")) {
            if (active->IsBool())
                object.SetActive(active->Bool());
            else
                _errors.Add(fmt::format("{}.active", where), "expected true or false");
        }
        if (const Json* persistent = node.Find("persistent")) {
            if (!persistent->IsBool())
                _errors.Add(fmt::format("{}.persistent", where), "expected true or false");
            else if (persistent->Bool())
                _world.DontDestroyOnLoad(&object);
        }
        ReadTransform(node, object, where, _errors);
        if (const Json* components = node.Find("components")) {
            const std::string listWhere = fmt::format("{}.components", where);
            if (!components->IsArray()) {
                _errors.Add(listWhere, "expected an array of components");
            } else {
                for (std::size_t i = 0; i < components->Size(); ++i)
                    Component((*components)[i], object, fmt::format("{}[{}]", listWhere, i));
            }
        }
        // Children come last, so the object's own local pose is set before anything is created
        // under it.
        if (const Json* children = node.Find("children"))
            Objects(*children, &object, fmt::format("{}.children", where), depth + 1);
    }

    // Attaches the component at once but only queues its fields. The early returns each add an
    // error, and with an error in the list LoadParsed does not work through the queue at all.
    void Component(const Json& node, SceneObject& object, const std::string& where) {
        if (!node.IsObject()) return _errors.Add(where, "expected an object");
        for (std::string_view key : UnknownKeys(
                 node, [](std::string_view k) { return k == "type" || k == "fields" || k == "enabled"; }))
            _errors.Add(fmt::format("{}.{}", where, key), "unknown key");
        const Json* type = node.Find("type");
        if (!type || !type->IsString())
            return _errors.Add(fmt::format("{}.type", where), "expected a string");
        auto component = _registry.Create(type->String());
        if (!component) {
            return _errors.Add(fmt::format("{}.type", where),
                               fmt::format("unknown component type '{}'", std::string(type->String())));
        }
        // The eng:: is needed because inside Builder the plain name Component means this method,
        // not the class.
        eng::Component& added = object.AddComponent(std::move(component));
        if (const Json* enabled = node.Find("enabled")) {
            if (enabled->IsBool())
                added.SetEnabled(enabled->Bool());
            else
                _errors.Add(fmt::format("{}.enabled", where), "expected true or false");
        }
        const Json* fields = nullptr;
        if (const Json* it = node.Find("fields")) {
            if (!it->IsObject()) return _errors.Add(fmt::format("{}.fields", where), "expected an object");
            fields = it;
        }
        // Queued even when there are no fields, because CheckContent is asked of every queued
        // component.
        pending.push_back({&added, fields, fmt::format("{}.fields", where)});
    }

    World& _world;
    const ComponentRegistry& _registry;
    ErrorList& _errors;
};

}  // namespace

SceneLoader::SceneLoader(World& world, const ComponentRegistry& registry)
    : _world(world), _registry(registry) {}

bool SceneLoader::LoadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, so the columns of a parse error match the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // LoadParsed, which otherwise clears and logs the errors, is not reached on this path, so
        // both are done here.
        _errors.clear();
        _errors.push_back(fmt::format("{}: cannot open the file", path.string()));
        Log::Error(_errors.back());
        return false;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which Parse then reports as an unexpected end of input.
    text << in.rdbuf();
    return LoadText(text.str(), path.string());
}

// The document lives only for this call. Object names and string fields are copied into
// std::string on the way, so they do not depend on it afterwards.
bool SceneLoader::LoadText(std::string_view text, std::string_view sourceName) {
    content::JsonDocument document;
    const bool parsed = document.Parse(text);
    return LoadParsed(document, parsed, sourceName);
}

// For a document that has been read already. parsed must be the result of Parse on this same
// document, since its Error() supplies the message when parsed is false. Returns true exactly when
// no error was collected.
bool SceneLoader::LoadParsed(const content::JsonDocument& document, bool parsed,
                             std::string_view sourceName) {
    _errors.clear();
    ErrorList errors{std::string(sourceName), _errors};
    const Json& root = document.Root();
    if (!parsed) {
        errors.Add("text", document.Error());
    } else if (!root.IsObject()) {
        errors.Add("text", "expected an object");
    } else {
        // Faults in the top-level keys do not end the load yet: the objects are still built, so
        // that their faults are listed too, and are taken back afterwards.
        for (std::string_view key :
             UnknownKeys(root, [](std::string_view k) { return k == "format" || k == "objects"; }))
            errors.Add(key, "unknown key");
        const Json* format = root.Find("format");
        // The kind is tested as well because Int64() cuts a real toward zero and would take 1.5
        // for 1.
        if (!format || !format->IsInteger() || format->Int64() != 1) errors.Add("format", "expected 1");
        const Json* objects = root.Find("objects");
        if (!objects) {
            errors.Add("objects", "missing");
        } else {
            // Must come before the first object is created and be matched by ResumeActivation
            // below; otherwise components could wake with their fields still unfilled.
            _world.SuspendActivation();
            Builder builder(_world, _registry, errors);
            builder.Objects(*objects, nullptr, "objects");
            // Fields are read only when the structure is free of faults. With an object left out,
            // references to it would be reported as broken too and bury the real cause.
            if (_errors.empty()) {
                for (const PendingComponent& item : builder.pending) {
                    if (!item.fields) continue;
                    JsonFieldReader reader(*item.fields, item.where, _world, errors);
                    item.component->VisitFields(reader);
                    reader.Finish();
                }
                // Rules a field cannot state alone, asked once every reference is in place.
                std::vector<std::string> faults;
                // A loop of its own, so that a component may look through a reference at another
                // one that stands later in the queue.
                for (const PendingComponent& item : builder.pending) {
                    faults.clear();
                    item.component->CheckContent(faults);
                    for (const std::string& fault : faults) errors.Add(item.where, fault);
                }
            }
            if (!_errors.empty()) {
                // Rejected whole: take back what was created, without waking it.
                std::vector<SceneObject*> roots;
                // created lists children as well, but only roots are destroyed, since their
                // children go with them. The roots are gathered first so that Parent() is not
                // asked of an object already destroyed.
                for (SceneObject* object : builder.created)
                    if (!object->Parent()) roots.push_back(object);
                for (SceneObject* object : roots) _world.DestroyImmediate(object);
            }
            // Reached after success and after rejection alike, and only once the world holds
            // either the complete scene or nothing of it.
            _world.ResumeActivation();
        }
    }
    for (const std::string& line : _errors) Log::Error(line);
    return _errors.empty();
}

}  // namespace eng
