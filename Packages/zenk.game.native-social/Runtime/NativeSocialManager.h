/*
 * Declares the manager that the game calls, together with the typed cloud load built on its
 * untyped text load. Init creates the services, SignIn leads to the loaded event, and cloud reads
 * and writes get through after that event. LoadCloudData turns the text answer into a record of
 * the caller's type.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Packages/zenk.game.native-social/Runtime/ICloudData.h"
#include "Packages/zenk.game.native-social/Runtime/LocalGamesService.h"
#include "Packages/zenk.game.native-social/Runtime/Services.h"
#include "engine/core/Event.h"

namespace zenk::game::native_social {

// One facade over the platform's games service: sign-in, one saved game, leaderboards.
class NativeSocialManager {
public:
    enum class Platform { Desktop, Dummy };

    // games may be null, in which case Desktop turns into Dummy.
    explicit NativeSocialManager(Platform platform, std::shared_ptr<LocalGamesService> games = nullptr);

    eng::Event<> CloudDataLoadedEvent;

    void Init(std::function<long long()> getPlayTimeAction, bool useCloudSaves);
    bool IsInitialized() const { return _isInitialized; }
    bool IsCloudDataLoaded() const { return _isCloudDataLoaded; }
    bool IsSignedIn() const;
    void SignIn(bool isSilent);
    void SaveToCloud(const ICloudData& cloudData, std::function<void()> onDone);
    // record is built from the text, also from "" when the read did not succeed.
    template <class T>
    void LoadCloudData(std::function<void(const CloudLoadAnswer&, T&)> onLoaded) {
        // T needs a default constructor and LoadFromString. The record lives in this lambda, so
        // onLoaded must copy or move out what it wants to keep.
        LoadCloudText([onLoaded](const CloudLoadAnswer& answer) {
            T record;
            record.LoadFromString(answer.success ? answer.text : std::string());
            if (onLoaded) onLoaded(answer, record);
        });
    }
    void SetLeaderboardScore(const std::string& leaderboardId, long long score, std::function<void(bool)> onDone);
    void ShowLeaderboard(const std::string& leaderboardId);

    // Null when no service was given to the constructor, so check it before use.
    LocalGamesService* Games() const { return _games.get(); }

private:
    // Kept apart from the template so that the checks and the service call can live in the source
    // file.
    void LoadCloudText(std::function<void(const CloudLoadAnswer&)> onLoaded);
    void OnSignedIn(bool success);
    void CloudDataLoaded();

    Platform _platform;
    std::shared_ptr<LocalGamesService> _games;
    // These three stay null until Init, which is why the other methods test _isInitialized before
    // using them.
    std::unique_ptr<ILoginService> _loginService;
    std::unique_ptr<ICloudService> _cloudService;
    std::unique_ptr<ILeaderboardService> _leaderboardService;
    bool _useCloudSaves = false;
    bool _isInitialized = false;
    bool _isCloudDataLoaded = false;
};

}  // namespace zenk::game::native_social
