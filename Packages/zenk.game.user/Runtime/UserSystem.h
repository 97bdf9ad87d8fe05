#pragma once

#include "Packages/zenk.game.core/Runtime/IUserSystem.h"
#include "engine/scene/Component.h"

namespace zenk::game::user {

// Not built yet: there is no user identifier.
class UserSystem : public eng::Component, public core::IUserSystem {
    ENG_COMPONENT("UserSystem")

public:
    bool HasUserId() const override { return false; }
    bool TryGetUserId(std::string& userId) const override {
        userId.clear();
        return false;
    }

protected:
    void Awake() override;
};

}  // namespace zenk::game::user
