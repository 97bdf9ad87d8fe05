#pragma once

namespace game {

class PlayerParameterData;

// A parameter's run-time number: its computed value, or its bonus.
class ParameterEntity {
    const PlayerParameterData* _data = nullptr;
    float _value = 0.0f;

public:
    ParameterEntity() = default;
    explicit ParameterEntity(const PlayerParameterData& data, float value = 0.0f)
        : _data(&data), _value(value) {}

    const PlayerParameterData* Data() const { return _data; }
    float Value() const { return _value; }
    void SetValue(float value) { _value = value; }
};

}  // namespace game
