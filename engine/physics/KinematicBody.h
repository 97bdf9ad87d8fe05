#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace eng {

// Where a mover touched something during its last move.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

// Marks an object that code moves (a fish, a moving trigger volume): its colliders and those of its
// children take part in trigger contacts. The movers are bodies of their own.
class KinematicBody : public Component {
    ENG_COMPONENT("KinematicBody")

public:
    std::uint32_t KindBits() const override { return component_kind::kBody; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
