/*
 * Implements two sets of login, cloud and leaderboard services. The dummy set logs its calls and
 * stores nothing. The desktop set forwards to a LocalGamesService and turns its statuses into the
 * callbacks and events that the manager listens to. Desktop cloud saves and loads are refused
 * until RequestCloudData has run, and both go through Open, which settles on one version or fails.
 */
#include "Packages/zenk.game.native-social/Runtime/SocialServices.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace zenk::game::native_social {

namespace {
const char* Bool(bool value) {
    return value ? "True" : "False";
}

std::string UtcNowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's own struct instead of a shared static one, so another thread's
    // time conversion cannot change it.
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof(buffer), "%m/%d/%Y %H:%M:%S", &utc);
    return buffer;
}
}  // namespace

void DummyLoginService::Initialize(bool useCloudSaves) {
    eng::Log::Info(fmt::format("DummyLoginService. Initialize. useCloudSaves: '{}'", Bool(useCloudSaves)));
}
// Signing in succeeds at once, and the flag is set before the event so that handlers see the new
// state.
void DummyLoginService::SignIn(bool isSilent) {
    eng::Log::Info(fmt::format("DummyLoginService. SignIn. isSilent: {}", Bool(isSilent)));
    _isSignedIn = true;
    SingedInEvent.Raise(true);
}
void DummyLoginService::SignOut() {
    eng::Log::Info("DummyLoginService. SignOut");
    _isSignedIn = false;
}

void DummyCloudService::Initialize(std::function<long long()> getPlayTimeAction) {
    GetPlayTimeAction = std::move(getPlayTimeAction);
    eng::Log::Info("DummyCloudService. Initialize");
}
// Raises no loaded event, so the manager's loaded flag stays false with this service and its saves
// and loads stop before they get here.
void DummyCloudService::RequestCloudData() {
    eng::Log::Info("DummyCloudService. LoadCloudData");
}
void DummyCloudService::SaveToCloud(const std::string& dataString, std::function<void()> onDone) {
    eng::Log::Info("DummyCloudService. SaveToCloud: '" + eng::net::CutForLog(dataString) + "'");
    if (onDone) onDone();
}
void DummyCloudService::LoadFromCloud(std::function<void(const CloudLoadAnswer&)>) {
    eng::Log::Info("DummyCloudService. LoadFromCloud");
}
void DummyCloudService::DeleteCloudData() {
    eng::Log::Info("DummyCloudService. DeleteCloudData");
}

void DummyLeaderboardService::SetLeaderboardScore(const std::string& leaderboardId, long long score,
                                                  std::function<void(bool)> onDone) {
    eng::Log::Info(fmt::format("DummyLeaderboardService. SetLeaderboardScore '{}' to {}", score, leaderboardId));
    // Reports success although no score is kept, so callers carry on as they would after a real
    // report.
    if (onDone) onDone(true);
}
void DummyLeaderboardService::ShowLeaderboard(const std::string& leaderboardId) {
    eng::Log::Info("DummyLeaderboardService. ShowLeaderboard '" + leaderboardId + "'");
}
void DummyLeaderboardService::ShowLeaderboard() {
    eng::Log::Info("DummyLeaderboardService. ShowLeaderboard");
}

void DesktopLoginService::SignIn(bool isSilent) {
    // One request runs at a time, and a second one is dropped with an error and raises no event.
    // When the sign-in outcome is Pending, the first never answers and the flag stays set.
    if (_isSignInInProgress) {
        eng::Log::Error("SignIn already in progress");
        return;
    }
    // Must be set before Authenticate: without latency the callback runs inside that call and
    // clears the flag, and setting it afterwards would block later sign-ins.
    _isSignInInProgress = true;
    _games->Authenticate([this](bool success) {
        // Both flags are updated before the event, so a handler may start another sign-in, for
        // example after a failure.
        _isSignInInProgress = false;
        _isSignedIn = success;
        SingedInEvent.Raise(success);
    });
}

// Reads nothing from disk. It marks the service as ready and announces it, and the saved game
// itself is read when LoadFromCloud opens it.
void DesktopCloudService::RequestCloudData() {
    eng::Log::Info("AndroidCloudService. RequestCloudData");
    _isCloudDataLoaded = true;
    CloudDataLoadedEvent.Raise();
}

// Saves in two steps, Open and then Commit, each with its own latency: at 1 second each, onDone
// runs after about 2 seconds of game time. onDone is called on the refused and failed paths too,
// without saying which one it was.
void DesktopCloudService::SaveToCloud(const std::string& dataString, std::function<void()> onDone) {
    eng::Log::Info("AndroidCloudService. SaveToCloud");
    if (!_isCloudDataLoaded) {
        eng::Log::Error("AndroidCloudService. not _isCloudDataLoaded");
        if (onDone) onDone();
        return;
    }
    // An empty text is refused, so it cannot replace a stored game. LoadFromCloud would treat such
    // a game as having no data.
    if (dataString.empty()) {
        eng::Log::Error("AndroidCloudService. SaveToCloud. dataString is empty");
        if (onDone) onDone();
        return;
    }
    auto games = _games;
    // Taken now rather than in the callback, so the played time belongs to the same moment as the
    // text even when the answers are delayed.
    const long long playedTime = GetPlayTimeAction ? GetPlayTimeAction() : 0;
    // The lambda holds copies of what it needs instead of this, so the later steps do not use the
    // cloud service object.
    games->Open(FILE_NAME, [games, dataString, playedTime, onDone](LocalGamesService::Status status,
                                                                   const LocalGamesService::SavedGame&) {
        const bool opened = status == LocalGamesService::Status::Success;
        eng::Log::Info(fmt::format("AndroidCloudService. SaveToCloud. Open meta finished. Result: {}",
                                   opened ? "Success" : "Failed"));
        // Open fails when a version does not read. Stopping here keeps that version on disk,
        // because a successful Commit would delete the versions other than the current one.
        if (!opened) {
            if (onDone) onDone();
            return;
        }
        LocalGamesService::SavedGame update;
        update.name = FILE_NAME;
        update.bytes = dataString;
        update.playedTimeSeconds = playedTime;
        update.description = "Saved game at " + UtcNowText();
        eng::Log::Info(fmt::format("AndroidCloudService. CommitUpdate. File name: '{}'. Bytes count: bytes{}",
                                   FILE_NAME, update.bytes.size()));
        games->Commit(update, [onDone](LocalGamesService::Status commit) {
            eng::Log::Info(fmt::format("AndroidCloudService. CommitUpdate finished. Result: {}",
                                       commit == LocalGamesService::Status::Success ? "Success" : "Failed"));
            if (onDone) onDone();
        });
    });
}

// Gives one of three answers. Text that was found sets success, a failed open sets readFailed, and
// a missing or empty game sets neither. Callers should test readFailed before treating the cloud
// as empty and writing over it.
void DesktopCloudService::LoadFromCloud(std::function<void(const CloudLoadAnswer&)> onLoaded) {
    if (!_isCloudDataLoaded) {
        eng::Log::Error("AndroidCloudService. not _isCloudDataLoaded");
        if (onLoaded) onLoaded({});
        return;
    }
    eng::Log::Info("AndroidCloudService. LoadFromCloud");
    _games->Open(FILE_NAME, [onLoaded](LocalGamesService::Status status, const LocalGamesService::SavedGame& game) {
        const bool opened = status == LocalGamesService::Status::Success;
        eng::Log::Info(fmt::format("AndroidCloudService. SaveToCloud. Open meta finished. Result: {}",
                                   opened ? "Success" : "Failed"));
        CloudLoadAnswer answer;
        if (!opened) {
            answer.readFailed = true;
            if (onLoaded) onLoaded(answer);
            return;
        }
        eng::Log::Info("AndroidCloudService. ReadBinaryData. Result: Success");
        // The open itself worked in both of these cases, so readFailed stays false and the text
        // stays empty.
        if (!game.exists) {
            eng::Log::Info("AndroidCloudService. ReadBinaryData. is null");
        } else if (game.bytes.empty()) {
            eng::Log::Info("AndroidCloudService. ReadBinaryData. Length is zero");
        } else {
            answer.success = true;
            answer.text = game.bytes;
        }
        if (onLoaded) onLoaded(answer);
    });
}

void DesktopLeaderboardService::SetLeaderboardScore(const std::string& leaderboardId, long long score,
                                                    std::function<void(bool)> onDone) {
    _games->ReportScore(leaderboardId, score, std::move(onDone));
}
void DesktopLeaderboardService::ShowLeaderboard(const std::string& leaderboardId) {
    // Read straight from the leaderboards file, so the result is there at once whatever the
    // latency. A board without a readable score is logged as "none".
    const std::optional<long long> best = _games->BestScore(leaderboardId);
    eng::Log::Info(fmt::format("Leaderboard '{}'. Best: {}", leaderboardId, best ? std::to_string(*best) : "none"));
}
void DesktopLeaderboardService::ShowLeaderboard() {
    eng::Log::Info("Leaderboards");
}

}  // namespace zenk::game::native_social
