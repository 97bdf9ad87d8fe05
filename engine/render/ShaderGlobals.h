#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace eng {

class World;

// Values every shader can read by name ("_Time", the terrain's light): a world service,
// `world.Service<ShaderGlobals>()`. Floats and colours (vectors) are kept apart, as a shader declares them.
// Reading a name never set gives 0.
class ShaderGlobals {
public:
    // The time vector follows the clock from the start of every frame, so code reads this frame's time.
    explicit ShaderGlobals(World& world) {
        world.FrameBeganEvent.Add([this, &world] { SetTime(world.GetClock().Time()); });
    }

    static constexpr std::string_view TimeName = "_Time";

    bool HasFloat(std::string_view name) const { return Find(_floats, name) != nullptr; }
    float GetFloat(std::string_view name) const {
        const auto* found = Find(_floats, name);
        return found ? found->value : 0.0f;
    }
    void SetFloat(std::string_view name, float value) { FindOrAdd(_floats, name).value = value; }

    bool HasVector(std::string_view name) const { return Find(_vectors, name) != nullptr; }
    Vector4 GetVector(std::string_view name) const {
        const auto* found = Find(_vectors, name);
        return found ? found->value : Vector4(0.0f);
    }
    void SetVector(std::string_view name, Vector4 value) { FindOrAdd(_vectors, name).value = value; }
    // A colour is a vector to a shader.
    Vector4 GetColor(std::string_view name) const { return GetVector(name); }
    void SetColor(std::string_view name, Vector4 value) { SetVector(name, value); }

    // The engine's time vector from the seconds of game time t: (t / 20, t, 2t, 3t).
    void SetTime(double seconds) {
        const float t = static_cast<float>(seconds);
        SetVector(TimeName, Vector4(t / 20.0f, t, t * 2.0f, t * 3.0f));
    }

    template <class T>
    struct Named {
        std::string name;
        T value{};
    };
    const std::vector<Named<float>>& Floats() const { return _floats; }
    const std::vector<Named<Vector4>>& Vectors() const { return _vectors; }

private:
    template <class T>
    static const Named<T>* Find(const std::vector<Named<T>>& list, std::string_view name) {
        for (const auto& entry : list)
            if (entry.name == name) return &entry;
        return nullptr;
    }
    template <class T>
    static Named<T>& FindOrAdd(std::vector<Named<T>>& list, std::string_view name) {
        for (auto& entry : list)
            if (entry.name == name) return entry;
        return list.emplace_back(Named<T>{std::string(name), T{}});
    }

    std::vector<Named<float>> _floats;
    std::vector<Named<Vector4>> _vectors;
};

}  // namespace eng
