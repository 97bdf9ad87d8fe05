#pragma once

namespace eng {
class FieldVisitor;
}  // namespace eng

namespace game {

// What an attribute or skill adds to its target at its highest level; lower levels give a linear share.
class BaseInfluence {
protected:
    float _valueAtMaxLevel = 0.0f;

public:
    BaseInfluence() = default;
    explicit BaseInfluence(float valueAtMaxLevel) : _valueAtMaxLevel(valueAtMaxLevel) {}

    void VisitFields(eng::FieldVisitor& visitor);

    float ValueAtMaxLevel() const { return _valueAtMaxLevel; }
};

}  // namespace game
