#pragma once

#include <string>
#include <string_view>

namespace eng::net {

// Hands a web address to the desktop's browser. Only https addresses with a host are opened; one with a
// control character or a space is refused. The launcher gets the address as one argument, never through
// a shell.
class UrlOpener {
public:
    static bool IsAllowed(std::string_view url);
    // False (logged) when the address is refused or the launcher cannot start; the launcher runs on its
    // own and is reaped when it ends. The setting UNDERSEA_URL_LAUNCHER names another launcher, or "none".
    static bool Open(std::string_view url, const std::string& launcher = "xdg-open");
};

}  // namespace eng::net
