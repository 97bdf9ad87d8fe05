#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/scene/Component.h"

namespace game {

class AdsSystem;
class Game;
class WindowsSystem;

// Interstitials the player does not ask for, one of two ways by platform: every 180 s of unpaused play
// through the random-advertisement window, or at each entry to and exit from the home room. The saved
// "NoAds" switch turns both off.
class RandomAdsSystem : public eng::Component {
    ENG_COMPONENT("RandomAdsSystem")
    Game* _game = nullptr;
    AdsSystem* _adsSystem = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    bool _isRandomAdsDisabled = false;
    int _timer = 0;
    bool _isRandomAdsWithTimerSupported = false;
    bool _isShowingAdsAtEnterLeavingBase = false;

public:
    static constexpr int RandomAdsCooldown = 180;
    static constexpr const char* NoAdsKey = "NoAds";

    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
    void ShowRandomAdsAtGameplaySwitched(GameplayType previous, GameplayType next);

    bool HasNoAds() const { return _isRandomAdsDisabled; }
    int Timer() const { return _timer; }

private:
    void TryStartRandomAds();
};

}  // namespace game
