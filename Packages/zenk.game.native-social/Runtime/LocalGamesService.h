#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zenk::game::native_social {

// The desktop's games service: a folder (in the data folder, or one that several data folders share) that
// holds the saved games and the leaderboards. Sign-in's outcome and the answer latency are settings.
// Every file is replaced atomically; a saved game's bytes and its metadata are one file.
class LocalGamesService {
public:
    enum class SignInOutcome { Success, Failure, Pending };
    enum class Status { Success, Failed };

    struct Settings {
        std::filesystem::path folder;
        SignInOutcome signIn = SignInOutcome::Success;
        double latencySeconds = 0.0;
    };

    struct SavedGame {
        std::string name;
        std::string bytes;
        long long playedTimeSeconds = 0;
        std::string description;
        bool exists = false;
    };

    explicit LocalGamesService(Settings settings) : _settings(std::move(settings)) {}

    // UNDERSEA_GAMES_SERVICE_DIR (else dataFolder/games-service), UNDERSEA_GAMES_SERVICE_SIGN_IN
    // (success, failure or pending), UNDERSEA_GAMES_SERVICE_LATENCY (seconds).
    static Settings SettingsFromEnvironment(const std::filesystem::path& dataFolder);

    const Settings& GetSettings() const { return _settings; }

    void Authenticate(std::function<void(bool)> onDone);
    // Opens the saved game, resolving versions to the one with the longest played time.
    void Open(const std::string& name, std::function<void(Status, const SavedGame&)> onDone);
    void Commit(const SavedGame& game, std::function<void(Status)> onDone);
    void ReportScore(const std::string& leaderboardId, long long score, std::function<void(bool)> onDone);
    // The best score reported to a board, if any.
    std::optional<long long> BestScore(const std::string& leaderboardId) const;

    // Answers wait for this many seconds of game time; the owner advances it every frame.
    void Advance(double seconds);

    std::filesystem::path SavedGameFolder(const std::string& name) const;

private:
    void Answer(std::function<void()> action);

    Settings _settings;
    struct Pending {
        double due;
        std::function<void()> action;
    };
    std::vector<Pending> _pending;
    double _now = 0.0;
};

}  // namespace zenk::game::native_social
