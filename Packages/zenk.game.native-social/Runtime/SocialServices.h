/*
 * Provides two interchangeable sets of the login, cloud save and leaderboard interfaces from
 * Services.h, so callers can work through the interfaces without knowing the platform. The dummy
 * set holds no games service and keeps nothing but a signed-in flag. The desktop services each
 * hold a shared_ptr to a LocalGamesService, which therefore lives at least as long as the last of
 * them.
 */
#pragma once

#include <memory>

#include "Packages/zenk.game.native-social/Runtime/LocalGamesService.h"
#include "Packages/zenk.game.native-social/Runtime/Services.h"

namespace zenk::game::native_social {

// Every platform without a games service: sign-in succeeds at once, the cloud never opens.
class DummyLoginService final : public ILoginService {
public:
    void Initialize(bool useCloudSaves) override;
    void SignIn(bool isSilent) override;
    void SignOut() override;
    bool IsSignedIn() const override { return _isSignedIn; }

private:
    // A freshly built service reads as signed out.
    bool _isSignedIn = false;
};

class DummyCloudService final : public ICloudService {
public:
    void Initialize(std::function<long long()> getPlayTimeAction) override;
    void RequestCloudData() override;
    void SaveToCloud(const std::string& dataString, std::function<void()> onDone) override;
    void LoadFromCloud(std::function<void(const CloudLoadAnswer&)> onLoaded) override;
    void DeleteCloudData() override;
};

class DummyLeaderboardService final : public ILeaderboardService {
public:
    void SetLeaderboardScore(const std::string& leaderboardId, long long score,
                             std::function<void(bool)> onDone) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowLeaderboard() override;
};

// The desktop set, over the local games service, with the phone's semantics.
class DesktopLoginService final : public ILoginService {
public:
    explicit DesktopLoginService(std::shared_ptr<LocalGamesService> games) : _games(std::move(games)) {}
    // The flag makes no difference here, and there is nothing to prepare: the games service
    // already came in through the constructor.
    void Initialize(bool useCloudSaves) override {}
    void SignIn(bool isSilent) override;
    // Only this object's flag changes; the games service is not told.
    void SignOut() override { _isSignedIn = false; }
    bool IsSignedIn() const override { return _isSignedIn; }

private:
    std::shared_ptr<LocalGamesService> _games;
    // Kept apart from _isSignedIn because a sign-in that has begun has not yet succeeded;
    // IsSignedIn reports only the other flag.
    bool _isSignInInProgress = false;
    bool _isSignedIn = false;
};

class DesktopCloudService final : public ICloudService {
public:
    static constexpr const char* FILE_NAME = "cloudSaveData";
    explicit DesktopCloudService(std::shared_ptr<LocalGamesService> games) : _games(std::move(games)) {}
    // The callback goes into the member inherited from ICloudService and is not called here, so
    // whatever it captures must stay alive for as long as this service may use it.
    void Initialize(std::function<long long()> getPlayTimeAction) override {
        GetPlayTimeAction = std::move(getPlayTimeAction);
    }
    void RequestCloudData() override;
    void SaveToCloud(const std::string& dataString, std::function<void()> onDone) override;
    void LoadFromCloud(std::function<void(const CloudLoadAnswer&)> onLoaded) override;
    // Does nothing on desktop, so data saved earlier stays where it is.
    void DeleteCloudData() override {}

private:
    std::shared_ptr<LocalGamesService> _games;
    // Belongs to this object alone: a load made through another instance does not count here.
    bool _isCloudDataLoaded = false;
};

class DesktopLeaderboardService final : public ILeaderboardService {
public:
    explicit DesktopLeaderboardService(std::shared_ptr<LocalGamesService> games) : _games(std::move(games)) {}
    void SetLeaderboardScore(const std::string& leaderboardId, long long score,
                             std::function<void(bool)> onDone) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowLeaderboard() override;

private:
    std::shared_ptr<LocalGamesService> _games;
};

}  // namespace zenk::game::native_social
