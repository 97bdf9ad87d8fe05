/*
 * Keeps saved games and leaderboards as JSON files under one folder and reports results through
 * callbacks. Open, Commit and ReportScore do their file work at once, inside the call, then hand
 * the finished result to Answer. Answer either runs the callback straight away or queues it until
 * Advance has moved the game clock far enough. Authenticate touches no files and derives its
 * result from the settings. An empty folder setting makes these four report failure, apart from a
 * pending sign-in, which reports nothing.
 */
#include "Packages/zenk.game.native-social/Runtime/LocalGamesService.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/DurableFile.h"

namespace zenk::game::native_social {

namespace {

// Commit writes this name, while Open reads all the .json files in a game's folder, so versions
// placed beside it under other names also compete.
constexpr const char* CurrentVersion = "current.json";
constexpr const char* LeaderboardsFile = "leaderboards.json";

// Accepts a name that can serve as one folder name under saved-games: ASCII letters, digits, '_',
// '-' and '.'. Path separators fail the character test, so "a/b" is refused, and "." and ".." are
// refused by name because their characters would pass.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// One version of a saved game; nothing when the file does not read as one.
std::optional<LocalGamesService::SavedGame> ReadVersion(const std::filesystem::path& path, std::string& error) {
    eng::FileReadResult read = eng::ReadWholeFile(path);
    if (read.status != eng::FileReadStatus::Ok) {
        error = read.error.empty() ? "missing" : read.error;
        return std::nullopt;
    }
    // With exceptions turned off, a parse error gives a discarded value, which the next check
    // turns into an ordinary failure.
    nlohmann::json json = nlohmann::json::parse(read.bytes, nullptr, false);
    // The text and the played time are required because Open chooses between versions by the time
    // and returns the text. The description may be absent.
    if (json.is_discarded() || !json.is_object() || !json.contains("data") || !json["data"].is_string() ||
        !json.contains("playedTime") || !json["playedTime"].is_number_integer()) {
        error = "not a saved game";
        return std::nullopt;
    }
    LocalGamesService::SavedGame game;
    game.bytes = json["data"].get<std::string>();
    game.playedTimeSeconds = json["playedTime"].get<long long>();
    if (json.contains("description") && json["description"].is_string())
        game.description = json["description"].get<std::string>();
    game.exists = true;
    return game;
}

}  // namespace

LocalGamesService::Settings LocalGamesService::SettingsFromEnvironment(const std::filesystem::path& dataFolder) {
    Settings settings;
    // The environment's folder wins over the data folder. An empty variable counts as unset, and
    // with no data folder either, the folder stays empty.
    if (const char* dir = std::getenv("UNDERSEA_GAMES_SERVICE_DIR"); dir && *dir) {
        settings.folder = dir;
    } else if (!dataFolder.empty()) {
        settings.folder = dataFolder / "games-service";
    }
    if (const char* signIn = std::getenv("UNDERSEA_GAMES_SERVICE_SIGN_IN"); signIn && *signIn) {
        const std::string text = signIn;
        if (text == "failure") settings.signIn = SignInOutcome::Failure;
        else if (text == "pending") settings.signIn = SignInOutcome::Pending;
        else if (text != "success")
            eng::Log::Warning("UNDERSEA_GAMES_SERVICE_SIGN_IN takes success, failure or pending; success is used");
    }
    if (const char* latency = std::getenv("UNDERSEA_GAMES_SERVICE_LATENCY"); latency && *latency) {
        char* end = nullptr;
        const double value = std::strtod(latency, &end);
        // The whole text must be a number: "0.5" is taken, while "2s" stops at 's' and is refused.
        // NaN fails both comparisons, and a refused value leaves the latency at its default of 0.
        if (end && *end == '\0' && value >= 0.0 && value <= 60.0) settings.latencySeconds = value;
        else eng::Log::Warning("UNDERSEA_GAMES_SERVICE_LATENCY takes seconds from 0 to 60; 0 is used");
    }
    return settings;
}

void LocalGamesService::Answer(std::function<void()> action) {
    // Without latency the callback runs before the calling method returns, so callers must have
    // their own state set before they ask.
    if (_settings.latencySeconds <= 0.0) return action();
    _pending.push_back({_now + _settings.latencySeconds, std::move(action)});
}

void LocalGamesService::Advance(double seconds) {
    _now += seconds;
    std::vector<Pending> due;
    // Waiting answers go to the front and due ones to the back. The stable form keeps the order in
    // which they were queued.
    auto split = std::stable_partition(_pending.begin(), _pending.end(),
                                       [this](const Pending& p) { return p.due > _now; });
    std::move(split, _pending.end(), std::back_inserter(due));
    _pending.erase(split, _pending.end());
    // The due answers have already left _pending, so an action may queue another one without
    // disturbing this loop. That new answer counts its latency from the current clock and waits
    // for a later Advance.
    for (Pending& p : due) p.action();
}

void LocalGamesService::Authenticate(std::function<void(bool)> onDone) {
    // The callback is dropped here, so a caller that tracks a sign-in in progress stays in that
    // state.
    if (_settings.signIn == SignInOutcome::Pending) return;  // the sign-in screen never closes
    const bool ok = _settings.signIn == SignInOutcome::Success && !_settings.folder.empty();
    Answer([onDone = std::move(onDone), ok] {
        if (onDone) onDone(ok);
    });
}

std::filesystem::path LocalGamesService::SavedGameFolder(const std::string& name) const {
    return _settings.folder / "saved-games" / name;
}

void LocalGamesService::Open(const std::string& name, std::function<void(Status, const SavedGame&)> onDone) {
    // A game that has no folder yet is a success with exists left false, which callers must tell
    // apart from Failed.
    Status status = Status::Success;
    SavedGame best;
    best.name = name;
    if (_settings.folder.empty() || !IsSafeName(name)) {
        eng::Log::Error("LocalGamesService. Open. No games-service folder or a bad name: '" + name + "'");
        status = Status::Failed;
    } else {
        std::error_code error;
        const std::filesystem::path folder = SavedGameFolder(name);
        std::vector<std::filesystem::path> versions;
        if (std::filesystem::is_directory(folder, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                if (entry.path().extension() == ".json") versions.push_back(entry.path());
            }
        }
        // Directory order is unspecified, so sorting makes the choice between equal played times
        // repeatable.
        std::sort(versions.begin(), versions.end());
        for (const auto& path : versions) {
            std::string why;
            std::optional<SavedGame> version = ReadVersion(path, why);
            if (!version) {
                // A version that does not read could hold the longest play: nothing is resolved over it.
                eng::Log::Error("LocalGamesService. Open. Version '" + path.filename().string() +
                                "' does not read: " + why);
                status = Status::Failed;
                break;
            }
            // The strict comparison keeps the earlier path on a tie. With times 100, 120 and 120
            // in path order, the second version is returned.
            if (!best.exists || version->playedTimeSeconds > best.playedTimeSeconds) {
                version->name = name;
                best = *version;
            }
        }
        // Drops a version chosen before the unreadable one was met, so a failed open carries the
        // name and no data.
        if (status == Status::Failed) best = SavedGame{name};
    }
    Answer([onDone = std::move(onDone), status, best] {
        if (onDone) onDone(status, best);
    });
}

// Writes the game as the current version and then removes the other versions. The status starts as
// Failed and changes once the write has succeeded, so a refused name, a missing folder setting or
// a failed write all end the same way.
void LocalGamesService::Commit(const SavedGame& game, std::function<void(Status)> onDone) {
    Status status = Status::Failed;
    if (!_settings.folder.empty() && IsSafeName(game.name)) {
        const std::filesystem::path folder = SavedGameFolder(game.name);
        std::string error;
        if (eng::CreateFolderDurably(folder, &error)) {
            nlohmann::json json = {{"playedTime", game.playedTimeSeconds},
                                   {"description", game.description},
                                   {"data", game.bytes}};
            // The other versions are deleted after this write succeeds. In the reverse order, a
            // failed write could leave no version at all.
            if (eng::WriteFileDurably(folder / CurrentVersion, json.dump())) {
                status = Status::Success;
                // The committed version resolved the others.
                std::error_code ignored;
                for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
                    if (entry.path().extension() == ".json" && entry.path().filename() != CurrentVersion)
                        std::filesystem::remove(entry.path(), ignored);
                }
                eng::SyncFolder(folder);
            }
        } else {
            eng::Log::Error("LocalGamesService. Commit. " + error);
        }
    }
    Answer([onDone = std::move(onDone), status] {
        if (onDone) onDone(status);
    });
}

// Reads the file on each call and answers directly, without the latency. A missing or unreadable
// file, an unknown board and a value that is not an integer all give nothing.
std::optional<long long> LocalGamesService::BestScore(const std::string& leaderboardId) const {
    eng::FileReadResult read = eng::ReadWholeFile(_settings.folder / LeaderboardsFile);
    if (read.status != eng::FileReadStatus::Ok) return std::nullopt;
    nlohmann::json json = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!json.is_object() || !json.contains(leaderboardId) || !json[leaderboardId].is_number_integer())
        return std::nullopt;
    return json[leaderboardId].get<long long>();
}

void LocalGamesService::ReportScore(const std::string& leaderboardId, long long score,
                                    std::function<void(bool)> onDone) {
    bool ok = false;
    if (!_settings.folder.empty()) {
        const std::filesystem::path path = _settings.folder / LeaderboardsFile;
        eng::FileReadResult read = eng::ReadWholeFile(path);
        nlohmann::json json = nlohmann::json::object();
        // A missing file is a normal first report and starts from an empty object. Other read
        // failures stop the report, because writing then would replace the scores of all boards
        // with this one.
        bool readable = read.status == eng::FileReadStatus::Missing;
        if (read.status == eng::FileReadStatus::Ok) {
            json = nlohmann::json::parse(read.bytes, nullptr, false);
            readable = json.is_object();
        }
        if (!readable) {
            eng::Log::Error("LocalGamesService. ReportScore. The leaderboards file does not read; it is kept as it is");
        } else {
            // Only a higher score replaces a stored one. With 500 stored, 600 is written while 400
            // and 500 are not; an entry that is not an integer is replaced.
            const bool better = !json.contains(leaderboardId) || !json[leaderboardId].is_number_integer() ||
                                json[leaderboardId].get<long long>() < score;
            if (better) json[leaderboardId] = score;
            std::string error;
            // A score that does not beat the stored one reports success without touching the disk.
            ok = !better || (eng::CreateFolderDurably(_settings.folder, &error) &&
                             eng::WriteFileDurably(path, json.dump()));
        }
    }
    Answer([onDone = std::move(onDone), ok] {
        if (onDone) onDone(ok);
    });
}

}  // namespace zenk::game::native_social
