/*
 * Chooses between the local save and the cloud copy, and sends the play time to the platform's
 * leaderboards. A save first loads the cloud copy, then either hands that copy to the
 * loadFromCloud hook or uploads the local one; a result loaded elsewhere goes through the same
 * comparison but uploads nothing. One flag spans the whole load and upload, and a save asked for
 * meanwhile ends at once through its callback. The leaderboard half checks support, id and score
 * before it calls the service.
 */
#include "Scripts/Native/NativeSystemCloudSave.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

namespace {
const char* Bool(bool value) {
    return value ? "True" : "False";
}
}  // namespace

bool NativeSystemCloudSave::IsCloudProgressHigherThenLocal(const CloudSaveData& cloudData,
                                                           double localTotalScore) const {
    // A local score of 0 stands for "not given" and is replaced by the play time hook when one is
    // set. With a hook that returns 300, a cloud score of 250 is not ahead and 301 is.
    if (localTotalScore == 0 && _hooks.localPlayTime) localTotalScore = static_cast<double>(_hooks.localPlayTime());
    eng::Log::Info(fmt::format("CloudCheck. TotalScore '{}'. localTotalScore '{}'", cloudData.TotalScore, localTotalScore));
    const bool ahead = localTotalScore < cloudData.TotalScore;
    if (ahead) eng::Log::Info("CloudCheck. cloudData.TotalScore > localTotalScore");
    return ahead;
}

bool NativeSystemCloudSave::CloudWins(const CloudSaveData& cloudData, double localTotalScore) const {
    if (!IsCloudProgressHigherThenLocal(cloudData, localTotalScore)) return false;
    // The save string is tested only once the score is ahead; without a readsAsSave hook the score
    // alone decides.
    if (_hooks.readsAsSave && !_hooks.readsAsSave(cloudData.SaveString)) {
        eng::Log::Error("CloudCheck. The cloud copy does not read as a save; the local copy is kept");
        return false;
    }
    return true;
}

// Skips run the callback before this returns, later endings run it through done. It tells the
// caller that the step is over, not that anything was uploaded.
void NativeSystemCloudSave::SaveToCloud(const std::string& saveString, double totalScore,
                                        std::function<void()> callback) {
    eng::Log::Info("SaveToCloud. SaveToCloud");
    auto finish = [&callback] {
        if (callback) callback();
    };
    if (saveString.empty()) {
        eng::Log::Info("SaveToCloud. Skip. saveString is empty");
        return finish();
    }
    if (!_nativeService || !_nativeService->IsCloudSavingAvailable()) {
        eng::Log::Info("SaveToCloud. Skip. Cloud saving is not available");
        return finish();
    }
    // One cloud step at a time: a second read-compare-write beside the first could upload an older copy
    // after a newer one.
    if (_inFlight) {
        eng::Log::Info("SaveToCloud. Skip. The previous cloud step has not finished");
        return finish();
    }
    // Set before the load starts, so that a service which answers at once clears the flag after it
    // was set and not before.
    _inFlight = true;
    // The upload goes to the service that did the load, even if SetService is called in between.
    // The lambda also holds this, so the object has to outlive the answer.
    NativeService* service = _nativeService;
    _nativeService->LoadCloudData([this, service, saveString, totalScore, callback](const CloudLoadResult& result) {
        eng::Log::Info(fmt::format("SaveToCloud. loadedCloudData is loaded. isSuccess: {}", Bool(result.success)));
        // The flag drops before the callback runs, so the callback may start the next save itself.
        auto done = [this, callback] {
            _inFlight = false;
            if (callback) callback();
        };
        if (result.readFailed) {
            eng::Log::Error("SaveToCloud. Skip. The cloud copy could not be read; nothing is written over it");
            return done();
        }
        // A result with neither success nor readFailed falls through to the upload, as does a
        // cloud copy that loses.
        if (result.success && CloudWins(result.data, totalScore)) {
            eng::Log::Info("SaveToCloud. LoadFromCloud");
            if (_hooks.loadFromCloud) _hooks.loadFromCloud(result.data.SaveString);
            return done();
        }
        eng::Log::Info(fmt::format("CloudSave. TotalScore: '{}'", totalScore));
        eng::Log::Info("CloudSave");
        service->SaveToCloud(CloudSaveData(saveString, totalScore), done);
    });
}

void NativeSystemCloudSave::LoadCloudSavesIfNeed(const CloudLoadResult& result) {
    eng::Log::Info(fmt::format("LoadCloudSavesIfNeed. Has cloud data: {}", Bool(result.success)));
    // Passing 0 makes the comparison use the play time hook.
    if (result.success && CloudWins(result.data, 0)) {
        eng::Log::Info("LoadCloudSavesIfNeed. LoadFromCloud");
        if (_hooks.loadFromCloud) _hooks.loadFromCloud(result.data.SaveString);
        return;
    }
    eng::Log::Info("LoadCloudSavesIfNeed. not need to load from cloud");
}

void NativeSystemLeaderboards::UpdateMainLeaderboardScore() {
    SetMainLeaderboardScore(nullptr);
}

void NativeSystemLeaderboards::SetMainLeaderboardScore(std::function<void(bool)> callback) {
    SetLeaderboardScore(_localPlayTime ? _localPlayTime() : 0, MainLeaderboardID, std::move(callback));
}

void NativeSystemLeaderboards::ShowMainLeaderboard() {
    // The board is asked for from the score's callback, so the score is handed over first. The
    // result is ignored: a score refused as 0 still opens the board.
    SetMainLeaderboardScore([this](bool) { ShowLeaderboard(MainLeaderboardID); });
}

void NativeSystemLeaderboards::SetLeaderboardScore(long long score, const std::string& leaderboardId,
                                                   std::function<void(bool)> callback) {
    if (!_nativeService || !_nativeService->IsLeaderboardSupported()) {
        eng::Log::Info("SetLeaderboardScore. IsLeaderboardNativeShowingSupported is not supported");
        return;
    }
    if (leaderboardId.empty()) {
        eng::Log::Error("SetLeaderboardScore. Wrong leaderboardId: " + leaderboardId);
        if (callback) callback(false);
        return;
    }
    // Also catches the 0 that SetMainLeaderboardScore passes when no play time function is set.
    if (score <= 0) {
        eng::Log::Info(fmt::format("SetLeaderboardScore. Wrong score: {}", score));
        if (callback) callback(false);
        return;
    }
    _nativeService->SetLeaderboardScore(score, leaderboardId, std::move(callback));
}

void NativeSystemLeaderboards::ShowLeaderboard(const std::string& leaderboardId) {
    if (!_nativeService || !_nativeService->IsShowLeaderboardSupported()) {
        eng::Log::Info("ShowLeaderboard. IsLeaderboardNativeShowingSupported is not supported");
        return;
    }
    if (leaderboardId.empty()) {
        eng::Log::Error("Wrong leaderboardId: " + leaderboardId);
        return;
    }
    if (_nativeService->IsAuthorized()) {
        _nativeService->ShowLeaderboard(leaderboardId);
        return;
    }
    eng::Log::Info("ShowLeaderboard. Not IsAuthorized. Start Authorize");
    _nativeService->Authorize(false);
}

}  // namespace game
