/*
 * Answers from a forced value held in one process-wide atomic, or from a fresh scan of the
 * interfaces when none is set. The scan sends nothing, so true means a running interface with an
 * IP address, not that a given host responds.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <atomic>

namespace eng::net {

namespace {
// 0 unset, 1 unreachable, 2 reachable.
std::atomic<int> g_override{0};
}  // namespace

bool Reachability::IsReachable() {
    const int value = g_override.load();
    if (value != 0) return value == 2;
    return InterfacesReachable();
}

void Reachability::SetOverride(std::optional<bool> reachable) {
    g_override.store(!reachable ? 0 : (*reachable ? 2 : 1));
}

bool Reachability::InterfacesReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr) continue;
        if (!(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const int family = entry->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace eng::net
