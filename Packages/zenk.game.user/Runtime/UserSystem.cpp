/*
 * Keeps one shared component that caches the user identifier in memory. Awake settles which object
 * survives and picks the desktop source; TryGetUserId then asks that source until one ask
 * succeeds.
 */
#include "Packages/zenk.game.user/Runtime/UserSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolderService.h"

namespace zenk::game::user {

UserSystem::~UserSystem() {
    if (_instance == this) _instance = nullptr;
}

void UserSystem::Awake() {
    if (_instance && _instance != this) {
        GetWorld().Destroy(&Object());
        return;
    }
    _instance = this;
    // A source given through SetSource before Awake is kept.
    if (!_source) {
        const auto* folder = GetWorld().FindService<eng::DataFolderService>();
        _source = UserIdGetter::DesktopSource(folder ? folder->root : std::filesystem::path());
    }
}

bool UserSystem::TryGetUserId(std::string& userId) const {
    if (!_hasUserId) {
        std::string found;
        if (UserIdGetter::TryGetUserId(found, _source)) {
            _userId = found;
            _hasUserId = true;
            eng::Log::Info("[UserSystem]. User id: " + _userId);
        } else {
            eng::Log::Info("[UserSystem]. Can't get user id: " + _userId);
        }
    }
    // On failure the caller's string is emptied, so no older value survives in it.
    userId = _hasUserId ? _userId : std::string();
    return _hasUserId;
}

}  // namespace zenk::game::user
