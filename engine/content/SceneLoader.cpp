#include "engine/content/SceneLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

using Json = nlohmann::json;

struct PendingComponent {
    Component* component;
    const Json* fields;
    std::string where;
};

class ErrorList {
public:
    ErrorList(std::string source, std::vector<std::string>& out) : _source(std::move(source)), _out(out) {}
    void Add(std::string_view where, std::string_view what) {
        _out.push_back(fmt::format("{}: {}: {}", _source, where, what));
    }

private:
    std::string _source;
    std::vector<std::string>& _out;
};

// Reads a component's fields from its JSON object; every key the component does not declare is a fault.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const Json& fields, std::string where, World& world, ErrorList& errors)
        : _world(world), _errors(errors) {
        _frames.push_back({&fields, std::move(where), {}});
    }

    void Finish() {
        Frame& frame = _frames.back();
        ReportUnknown(frame);
    }

    void Field(std::string_view name, bool& value) override {
        if (const Json* v = Find(name)) {
            if (v->is_boolean())
                value = v->get<bool>();
            else
                Fault(name, "expected true or false");
        }
    }
    void Field(std::string_view name, int& value) override {
        if (const Json* v = Find(name)) ReadInt(name, *v, value);
    }
    void Field(std::string_view name, float& value) override {
        if (const Json* v = Find(name)) {
            if (v->is_number())
                value = v->get<float>();
            else
                Fault(name, "expected a number");
        }
    }
    void Field(std::string_view name, double& value) override {
        if (const Json* v = Find(name)) {
            if (v->is_number())
                value = v->get<double>();
            else
                Fault(name, "expected a number");
        }
    }
    void Field(std::string_view name, std::string& value) override {
        if (const Json* v = Find(name)) {
            if (v->is_string())
                value = v->get<std::string>();
            else
                Fault(name, "expected a string");
        }
    }
    void Field(std::string_view name, Vector2& value) override { ReadVector(name, &value[0], 2); }
    void Field(std::string_view name, Vector3& value) override { ReadVector(name, &value[0], 3); }
    void Field(std::string_view name, Vector4& value) override { ReadVector(name, &value[0], 4); }
    void Field(std::string_view name, std::vector<int>& value) override {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_array()) return Fault(name, "expected an array of integers");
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
        if (!v->is_array()) return Fault(name, "expected an array of numbers");
        std::vector<float> result;
        for (const Json& element : *v) {
            if (!element.is_number()) return Fault(name, "expected an array of numbers");
            result.push_back(element.get<float>());
        }
        value = std::move(result);
    }
    void Field(std::string_view name, std::vector<std::string>& value) override {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_array()) return Fault(name, "expected an array of strings");
        std::vector<std::string> result;
        for (const Json& element : *v) {
            if (!element.is_string()) return Fault(name, "expected an array of strings");
            result.push_back(element.get<std::string>());
        }
        value = std::move(result);
    }
    void Field(std::string_view name, SceneObject*& value) override {
        if (const Json* v = Find(name)) ResolveObject(name, *v, value);
    }
    void Field(std::string_view name, std::vector<SceneObject*>& value) override {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_array()) return Fault(name, "expected an array of scene object paths");
        std::vector<SceneObject*> result;
        for (const Json& element : *v) {
            SceneObject* object = nullptr;
            if (!ResolveObject(name, element, object)) return;
            result.push_back(object);
        }
        value = std::move(result);
    }

protected:
    bool ComponentField(std::string_view name, Component*& value, ComponentMatcher matches) override {
        const Json* v = Find(name);
        if (!v) return false;
        return ResolveComponent(name, *v, value, matches);
    }
    bool ComponentListField(std::string_view name, std::vector<Component*>& value,
                            ComponentMatcher matches) override {
        const Json* v = Find(name);
        if (!v) return false;
        if (!v->is_array()) {
            Fault(name, "expected an array of scene object paths");
            return false;
        }
        std::vector<Component*> result;
        for (const Json& element : *v) {
            Component* component = nullptr;
            if (!ResolveComponent(name, element, component, matches)) return false;
            result.push_back(component);
        }
        value = std::move(result);
        return true;
    }
    bool BeginRecords(std::string_view name, std::size_t& count) override {
        const Json* v = Find(name);
        if (!v) return false;
        if (!v->is_array()) {
            Fault(name, "expected an array of records");
            return false;
        }
        count = v->size();
        _lists.push_back({v, std::string(FieldPath(name))});
        return true;
    }
    void BeginRecord(std::size_t index) override {
        const auto& list = _lists.back();
        const Json& element = (*list.array)[index];
        std::string where = fmt::format("{}[{}]", list.where, index);
        if (!element.is_object()) {
            _errors.Add(where, "expected an object");
            _frames.push_back({&kEmpty, std::move(where), {}});
            return;
        }
        _frames.push_back({&element, std::move(where), {}});
    }
    void EndRecord() override {
        ReportUnknown(_frames.back());
        _frames.pop_back();
    }
    void EndRecords() override { _lists.pop_back(); }
    bool BeginNested(std::string_view name) override {
        const Json* v = Find(name);
        if (!v) return false;
        if (!v->is_object()) {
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
    struct Frame {
        const Json* object;
        std::string where;
        std::set<std::string, std::less<>> seen;
    };
    struct List {
        const Json* array;
        std::string where;
    };

    const Json* Find(std::string_view name) {
        Frame& frame = _frames.back();
        frame.seen.insert(std::string(name));
        auto it = frame.object->find(name);
        return it == frame.object->end() ? nullptr : &*it;
    }

    std::string FieldPath(std::string_view name) const {
        return fmt::format("{}.{}", _frames.back().where, name);
    }

    void Fault(std::string_view name, std::string_view what) { _errors.Add(FieldPath(name), what); }

    void ReportUnknown(const Frame& frame) {
        for (auto it = frame.object->begin(); it != frame.object->end(); ++it)
            if (!frame.seen.contains(it.key()))
                _errors.Add(fmt::format("{}.{}", frame.where, it.key()), "unknown field");
    }

    bool ReadInt(std::string_view name, const Json& v, int& value) {
        if (v.is_number_integer()) {
            const auto wide = v.get<long long>();
            if (wide >= INT32_MIN && wide <= INT32_MAX) {
                value = static_cast<int>(wide);
                return true;
            }
        }
        Fault(name, "expected a 32-bit integer");
        return false;
    }

    void ReadVector(std::string_view name, float* out, int size) {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_array() || static_cast<int>(v->size()) != size) {
            return Fault(name, fmt::format("expected an array of {} numbers", size));
        }
        float values[4];
        for (int i = 0; i < size; ++i) {
            if (!(*v)[i].is_number())
                return Fault(name, fmt::format("expected an array of {} numbers", size));
            values[i] = (*v)[i].get<float>();
        }
        for (int i = 0; i < size; ++i) out[i] = values[i];
    }

    bool ResolveObject(std::string_view name, const Json& v, SceneObject*& value) {
        if (v.is_null()) {
            value = nullptr;
            return true;
        }
        if (!v.is_string()) {
            Fault(name, "expected a scene object path or null");
            return false;
        }
        SceneObject* object = _world.Find(v.get<std::string>());
        if (!object) {
            Fault(name, fmt::format("no scene object '{}'", v.get<std::string>()));
            return false;
        }
        value = object;
        return true;
    }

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
              fmt::format("scene object '{}' has no component of the field's type", v.get<std::string>()));
        return false;
    }

    static inline const Json kEmpty = Json::object();
    World& _world;
    ErrorList& _errors;
    std::vector<Frame> _frames;
    std::vector<List> _lists;
};

void ReadTransform(const Json& node, SceneObject& object, const std::string& where, ErrorList& errors) {
    auto readVec = [&](const char* key, Vector3& out) {
        auto it = node.find(key);
        if (it == node.end()) return false;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            errors.Add(fmt::format("{}.{}", where, key), "expected an array of 3 numbers");
            return false;
        }
        out = Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        return true;
    };
    Vector3 value(0.0f);
    if (readVec("position", value)) object.GetTransform().SetLocalPosition(value);
    if (readVec("rotation", value)) object.GetTransform().SetLocalRotation(Transform::FromEuler(value));
    if (readVec("scale", value)) object.GetTransform().SetLocalScale(value);
}

class Builder {
public:
    Builder(World& world, const ComponentRegistry& registry, ErrorList& errors)
        : _world(world), _registry(registry), _errors(errors) {}

    void Objects(const Json& list, SceneObject* parent, const std::string& where) {
        if (!list.is_array()) return _errors.Add(where, "expected an array of objects");
        for (std::size_t i = 0; i < list.size(); ++i)
            Object(list[i], parent, fmt::format("{}[{}]", where, i));
    }

    std::vector<SceneObject*> created;
    std::vector<PendingComponent> pending;

private:
    void Object(const Json& node, SceneObject* parent, const std::string& where) {
        static const std::set<std::string, std::less<>> kKeys = {
            "name", "active", "persistent", "position", "rotation", "scale", "components", "children"};
        if (!node.is_object()) return _errors.Add(where, "expected an object");
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!kKeys.contains(it.key())) _errors.Add(fmt::format("{}.{}", where, it.key()), "unknown key");
        auto name = node.find("name");
        if (name == node.end() || !name->is_string() || name->get<std::string>().empty()) {
            _errors.Add(fmt::format("{}.name", where), "expected a non-empty string");
            return;
        }
        SceneObject& object = _world.CreateObject(name->get<std::string>(), parent);
        created.push_back(&object);
        if (auto active = node.find("active"); active != node.end()) {
            if (active->is_boolean())
                object.SetActive(active->get<bool>());
            else
                _errors.Add(fmt::format("{}.active", where), "expected true or false");
        }
        if (auto persistent = node.find("persistent"); persistent != node.end()) {
            if (!persistent->is_boolean())
                _errors.Add(fmt::format("{}.persistent", where), "expected true or false");
            else if (persistent->get<bool>())
                _world.DontDestroyOnLoad(&object);
        }
        ReadTransform(node, object, where, _errors);
        if (auto components = node.find("components"); components != node.end()) {
            const std::string listWhere = fmt::format("{}.components", where);
            if (!components->is_array()) {
                _errors.Add(listWhere, "expected an array of components");
            } else {
                for (std::size_t i = 0; i < components->size(); ++i)
                    Component((*components)[i], object, fmt::format("{}[{}]", listWhere, i));
            }
        }
        if (auto children = node.find("children"); children != node.end())
            Objects(*children, &object, fmt::format("{}.children", where));
    }

    void Component(const Json& node, SceneObject& object, const std::string& where) {
        if (!node.is_object()) return _errors.Add(where, "expected an object");
        for (auto it = node.begin(); it != node.end(); ++it)
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                _errors.Add(fmt::format("{}.{}", where, it.key()), "unknown key");
        auto type = node.find("type");
        if (type == node.end() || !type->is_string())
            return _errors.Add(fmt::format("{}.type", where), "expected a string");
        auto component = _registry.Create(type->get<std::string>());
        if (!component) {
            return _errors.Add(fmt::format("{}.type", where),
                               fmt::format("unknown component type '{}'", type->get<std::string>()));
        }
        eng::Component& added = object.AddComponent(std::move(component));
        if (auto enabled = node.find("enabled"); enabled != node.end()) {
            if (enabled->is_boolean())
                added.SetEnabled(enabled->get<bool>());
            else
                _errors.Add(fmt::format("{}.enabled", where), "expected true or false");
        }
        const Json* fields = nullptr;
        if (auto it = node.find("fields"); it != node.end()) {
            if (!it->is_object()) return _errors.Add(fmt::format("{}.fields", where), "expected an object");
            fields = &*it;
        }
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _errors.clear();
        _errors.push_back(fmt::format("{}: cannot open the file", path.string()));
        Log::Error(_errors.back());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path.string());
}

bool SceneLoader::LoadText(std::string_view text, std::string_view sourceName) {
    _errors.clear();
    ErrorList errors{std::string(sourceName), _errors};
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        // Parse again with exceptions to get the position of the fault.
        try {
            [[maybe_unused]] Json ignored = Json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            errors.Add("text", e.what());
        }
        if (_errors.empty()) errors.Add("text", "not JSON");
    } else if (!root.is_object()) {
        errors.Add("text", "expected an object");
    } else {
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "format" && it.key() != "objects") errors.Add(it.key(), "unknown key");
        auto format = root.find("format");
        if (format == root.end() || !format->is_number_integer() || format->get<int>() != 1)
            errors.Add("format", "expected 1");
        auto objects = root.find("objects");
        if (objects == root.end()) {
            errors.Add("objects", "missing");
        } else {
            _world.SuspendActivation();
            Builder builder(_world, _registry, errors);
            builder.Objects(*objects, nullptr, "objects");
            if (_errors.empty()) {
                for (const PendingComponent& item : builder.pending) {
                    if (!item.fields) continue;
                    JsonFieldReader reader(*item.fields, item.where, _world, errors);
                    item.component->VisitFields(reader);
                    reader.Finish();
                }
                // Rules a field cannot state alone, asked once every reference is in place.
                std::vector<std::string> faults;
                for (const PendingComponent& item : builder.pending) {
                    faults.clear();
                    item.component->CheckContent(faults);
                    for (const std::string& fault : faults) errors.Add(item.where, fault);
                }
            }
            if (!_errors.empty()) {
                // Rejected whole: take back what was created, without waking it.
                std::vector<SceneObject*> roots;
                for (SceneObject* object : builder.created)
                    if (!object->Parent()) roots.push_back(object);
                for (SceneObject* object : roots) _world.DestroyImmediate(object);
            }
            _world.ResumeActivation();
        }
    }
    for (const std::string& line : _errors) Log::Error(line);
    return _errors.empty();
}

}  // namespace eng
