#pragma once

#include <functional>
#include <string>

#include "Scripts/Native/NativeService.h"

namespace game {

// Mirrors the save string to the platform's cloud and decides when a cloud copy replaces the local
// progress: the copy with more play time wins, the local copy wins ties, and a cloud copy that does not
// read as a save never wins.
class NativeSystemCloudSave {
public:
    struct Hooks {
        std::function<long long()> localPlayTime;
        std::function<bool(const std::string&)> readsAsSave;
        std::function<void(const std::string&)> loadFromCloud;
    };

    void SetService(NativeService* service) { _nativeService = service; }
    void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }

    void SaveToCloud(const std::string& saveString, double totalScore, std::function<void()> callback);
    void LoadCloudSavesIfNeed(const CloudLoadResult& result);
    bool IsCloudProgressHigherThenLocal(const CloudSaveData& cloudData, double localTotalScore) const;
    bool IsCloudStepInFlight() const { return _inFlight; }

private:
    // Ahead by the rule, and its save string reads.
    bool CloudWins(const CloudSaveData& cloudData, double localTotalScore) const;

    NativeService* _nativeService = nullptr;
    Hooks _hooks;
    bool _inFlight = false;
};

class NativeSystemLeaderboards {
public:
    void SetService(NativeService* service) { _nativeService = service; }
    void SetLocalPlayTime(std::function<long long()> localPlayTime) { _localPlayTime = std::move(localPlayTime); }

    std::string MainLeaderboardID = "total_play_time";

    void UpdateMainLeaderboardScore();
    void SetMainLeaderboardScore(std::function<void(bool)> callback);
    void ShowMainLeaderboard();
    void SetLeaderboardScore(long long score, const std::string& leaderboardId, std::function<void(bool)> callback);
    void ShowLeaderboard(const std::string& leaderboardId);

private:
    NativeService* _nativeService = nullptr;
    std::function<long long()> _localPlayTime;
};

}  // namespace game
