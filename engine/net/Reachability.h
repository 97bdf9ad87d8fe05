#pragma once

#include <optional>

namespace eng::net {

// Whether this machine has a network interface that is up and not the loopback. The override (a setting,
// and what tests use) answers instead while it is set.
class Reachability {
public:
    static bool IsReachable();
    static void SetOverride(std::optional<bool> reachable);
    // The machine's own answer, without the override.
    static bool InterfacesReachable();
};

}  // namespace eng::net
