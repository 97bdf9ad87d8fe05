/*
 * Lets packages ask about connectivity without knowing how it is determined.
 */
#pragma once

namespace zenk::game::core {

class INetworkChecker {
public:
    virtual ~INetworkChecker() = default;
    virtual bool IsInternetAvailable() const = 0;
};

}  // namespace zenk::game::core
