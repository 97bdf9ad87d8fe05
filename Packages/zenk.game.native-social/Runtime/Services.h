#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace zenk::game::native_social {

// What a cloud read found. A read that failed is told apart from an empty saved game, so that nothing is
// written over a cloud copy that could not be read.
struct CloudLoadAnswer {
    bool success = false;
    bool readFailed = false;
    std::string text;
};

class ILoginService {
public:
    virtual ~ILoginService() = default;
    eng::Event<bool> SingedInEvent;
    virtual void Initialize(bool useCloudSaves) = 0;
    virtual void SignIn(bool isSilent) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
};

class ICloudService {
public:
    virtual ~ICloudService() = default;
    eng::Event<> CloudDataLoadedEvent;
    std::function<long long()> GetPlayTimeAction;
    virtual void Initialize(std::function<long long()> getPlayTimeAction) = 0;
    virtual void RequestCloudData() = 0;
    virtual void SaveToCloud(const std::string& dataString, std::function<void()> onDone) = 0;
    virtual void LoadFromCloud(std::function<void(const CloudLoadAnswer&)> onLoaded) = 0;
    virtual void DeleteCloudData() = 0;
};

class ILeaderboardService {
public:
    virtual ~ILeaderboardService() = default;
    virtual void SetLeaderboardScore(const std::string& leaderboardId, long long score,
                                     std::function<void(bool)> onDone) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowLeaderboard() = 0;
};

}  // namespace zenk::game::native_social
