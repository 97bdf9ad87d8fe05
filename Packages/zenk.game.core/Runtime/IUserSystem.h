/*
 * Gives packages read-only access to a user id that may be absent.
 */
#pragma once

#include <string>

namespace zenk::game::core {

class IUserSystem {
public:
    virtual ~IUserSystem() = default;
    virtual bool HasUserId() const = 0;
    virtual bool TryGetUserId(std::string& userId) const = 0;
};

}  // namespace zenk::game::core
