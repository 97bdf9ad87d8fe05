#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace zenk::game::remote_configuration {
class RemoteConfiguration;
}

namespace game {

class Game;
class Player;
class UISystem;

// Promotes the pre-registration of another game when the remote configuration switches it on: the display
// shows a button, its window opens the link, and coming back to the game after the minimum time away pays
// the keys once and for all.
class PreRegistrationPromotionSystem : public eng::Component {
    ENG_COMPONENT("PreRegistrationPromotionSystem")
    bool _isOn = false;
    int _rewardKeysAmount = 5;
    int _checkingRewardMinDeltaSeconds = 4;
    std::string _preRegistrationGameUrl;
    bool _isRewardGot = false;
    bool _isCheckingReward = false;
    // Seconds on a clock that keeps counting while the machine sleeps and ignores changes of the wall clock.
    double _checkingRewardBeginTime = 0.0;
    Player* _player = nullptr;
    zenk::game::remote_configuration::RemoteConfiguration* _remoteConfiguration = nullptr;
    UISystem* _uiSystem = nullptr;
    std::function<double()> _clock;

public:
    static constexpr std::string_view RewardGotKey = "RewardGot";

    PreRegistrationPromotionSystem();

    void Init(Game& game);
    void OpenUrl();
    // The application's pause report; Game hands it over before its own resume save.
    void ProcessApplicationPause(bool paused);

    bool IsOn() const { return _isOn; }
    bool IsRewardGot() const { return _isRewardGot; }
    bool IsCheckingReward() const { return _isCheckingReward; }
    int RewardKeysAmount() const { return _rewardKeysAmount; }
    int CheckingRewardMinDeltaSeconds() const { return _checkingRewardMinDeltaSeconds; }
    const std::string& PreRegistrationGameUrl() const { return _preRegistrationGameUrl; }
    // For tests: the seconds of the clock the time away is measured with.
    void SetClock(std::function<double()> clock) { _clock = std::move(clock); }

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    void OnRemoteConfigDownloaded();
};

}  // namespace game
