/*
 * Checks an address, chooses a launcher and starts it as a child process. Open returns once the
 * child has started, so true does not mean that a page appeared.
 */
#include "engine/net/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

extern char** environ;

namespace eng::net {

bool UrlOpener::IsAllowed(std::string_view url) {
    // The scheme takes 8 characters, so 9 is the shortest length with anything behind it.
    if (url.size() < 9) return false;
    std::string scheme(url.substr(0, 8));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme == "https://" && IsAllowedRequestUrl(url);
}

bool UrlOpener::Open(std::string_view url, const std::string& launcher) {
    if (!IsAllowed(url)) {
        Log::Warning("OpenURL. Refused address: '" + CutForLog(url, 200) + "'");
        return false;
    }
    std::string address(url);
    // The environment replaces only xdg-open; another launcher named by the caller is kept.
    std::string program = launcher;
    // A setting for machines without a desktop (CI, headless runs): another launcher, or "none".
    if (const char* setting = std::getenv("UNDERSEA_URL_LAUNCHER"); setting && *setting && launcher == "xdg-open")
        program = setting;
    if (program == "none") {
        Log::Info("OpenURL. Not opened (no launcher): " + address);
        return false;
    }
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("OpenURL. Could not start " + program + ": " + std::strerror(error));
        return false;
    }
    // The thread takes pid by value because Open returns before the wait ends. Without the wait,
    // the ended child would stay a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace eng::net
