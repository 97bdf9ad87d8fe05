/*
 * Finds the user identifier, checks its form and makes one when the data folder has none.
 * DesktopSource builds a function that does the lookup each time it is called; TryGetUserId runs
 * such a function, turns its exceptions into a plain false and lets only well-formed identifiers
 * through.
 */
#include "Packages/zenk.game.user/Runtime/UserIdGetter.h"

#include <cstdlib>
#include <exception>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"

namespace zenk::game::user {

// Checks only length, dash places and hex digits, not the version bits, so the all-zero
// WrongUserId passes here and needs its own comparison in TryGetUserId.
bool UserIdGetter::IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string UserIdGetter::NewUuidV4() {
    std::random_device device;
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(device() & 0xff);
    // Puts version 4 in the high half of the byte: 0xab becomes 0x0b, then 0x4b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    // Sets the top two bits to 10 for the variant: 0xff becomes 0x3f, then 0xbf.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where IsUuid
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += fmt::format("{:02x}", bytes[i]);
    }
    return out;
}

UserIdGetter::Source UserIdGetter::DesktopSource(std::filesystem::path dataFolder) {
    return [dataFolder]() -> std::string {
        if (const char* setting = std::getenv("UNDERSEA_USER_ID"); setting && *setting) return setting;
        if (dataFolder.empty()) return {};
        const std::filesystem::path path = dataFolder / "user-id";
        eng::FileReadResult read = eng::ReadWholeFile(path);
        if (read.status == eng::FileReadStatus::Ok) {
            // The file is written with a line end, which would make 37 characters and fail IsUuid.
            std::string text = read.bytes;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            return text;
        }
        // A file that is there but does not read is left alone: the identifier it holds may come back.
        if (read.status == eng::FileReadStatus::Failed) throw std::runtime_error("user-id: " + read.error);
        std::string id = NewUuidV4();
        // The new identifier is returned only once it is stored; otherwise the next run would make
        // a different one.
        if (!eng::WriteFileDurably(path, id + "\n")) throw std::runtime_error("user-id could not be written");
        return id;
    };
}

// On every false return userId is empty. A source holding no function counts as an empty answer.
bool UserIdGetter::TryGetUserId(std::string& userId, const Source& source) {
    eng::Log::Info("TryGetAndroidUserId");
    try {
        userId = source ? source() : std::string();
    } catch (const std::exception& error) {
        eng::Log::Info(std::string("Can't GetAndroidUserId: ") + error.what());
        userId.clear();
        return false;
    } catch (...) {
        eng::Log::Info("Can't GetAndroidUserId: unknown error");
        userId.clear();
        return false;
    }
    if (userId.empty()) {
        eng::Log::Info("User id is empty");
        return false;
    }
    if (userId == WrongUserId) {
        eng::Log::Info("User id is wrong");
        userId.clear();
        return false;
    }
    if (!IsUuid(userId)) {
        eng::Log::Info("User id is wrong");
        userId.clear();
        return false;
    }
    return true;
}

}  // namespace zenk::game::user
