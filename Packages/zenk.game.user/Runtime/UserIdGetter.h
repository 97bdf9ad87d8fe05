#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zenk::game::user {

// The desktop's stand-in for the platform's advertising identifier: the setting UNDERSEA_USER_ID, else a
// random identifier kept in the file "user-id" of the data folder, made at the first ask.
class UserIdGetter {
public:
    static constexpr std::string_view WrongUserId = "00000000-0000-0000-0000-000000000000";

    // What the platform answers; may throw, as the platform's bridge can.
    using Source = std::function<std::string()>;

    // Only a UUID (8-4-4-4-12 hex digits) counts as an identifier; anything else is no identifier.
    static bool TryGetUserId(std::string& userId, const Source& source);
    static bool IsUuid(std::string_view text);

    // The desktop's source for a data folder (empty: only the setting).
    static Source DesktopSource(std::filesystem::path dataFolder);
    static std::string NewUuidV4();
};

}  // namespace zenk::game::user
