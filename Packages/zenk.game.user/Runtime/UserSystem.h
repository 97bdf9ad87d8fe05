#pragma once

#include <string>

#include "Packages/zenk.game.core/Runtime/IUserSystem.h"
#include "Packages/zenk.game.user/Runtime/UserIdGetter.h"
#include "engine/scene/Component.h"

namespace zenk::game::user {

// The user identifier for this run: fetched at the first ask that finds one, asked again after a failure;
// never saved.
class UserSystem : public eng::Component, public core::IUserSystem {
    ENG_COMPONENT("UserSystem")

public:
    ~UserSystem() override;
    static UserSystem* Instance() { return _instance; }

    bool HasUserId() const override { return _hasUserId; }
    bool TryGetUserId(std::string& userId) const override;

    void SetSource(UserIdGetter::Source source) { _source = std::move(source); }

protected:
    void Awake() override;

private:
    static inline UserSystem* _instance = nullptr;
    UserIdGetter::Source _source;
    // Filled by the first successful ask, which a const query may make.
    mutable bool _hasUserId = false;
    mutable std::string _userId;
};

}  // namespace zenk::game::user
