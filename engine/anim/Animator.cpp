#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"

namespace eng {

void Animator::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_speed", _speed);
    visitor.Field("_triggerLength", _triggerLength);
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: the same name gives the same id in every build and run.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetTrigger(int id) {
    // Bounded: a trigger every frame for a whole session must not grow memory without end.
    if (_firedTriggers.size() >= MaxRecordedTriggers) _firedTriggers.erase(_firedTriggers.begin());
    _firedTriggers.push_back(id);
    _lastTrigger = id;
    _triggerTimeLeft = _triggerLength;
}

int Animator::CountFired(std::string_view name) const {
    const int id = StringToHash(name);
    return static_cast<int>(std::count(_firedTriggers.begin(), _firedTriggers.end(), id));
}

float Animator::TriggerProgress() const {
    if (_triggerTimeLeft <= 0.0f || _triggerLength <= 0.0f) return 0.0f;
    return 1.0f - _triggerTimeLeft / _triggerLength;
}

void Animator::Advance(float deltaTime) {
    if (!Enabled()) return;
    _swimPhase += deltaTime * _speed;
    if (_swimPhase > 1000.0f) _swimPhase -= 1000.0f;
    if (_triggerTimeLeft > 0.0f) _triggerTimeLeft = std::max(0.0f, _triggerTimeLeft - deltaTime * _speed);
}

}  // namespace eng
