#pragma once

#include <string>
#include <vector>

#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Math.h"

namespace eng {
class RectTransform;
}

namespace zenk::game::our_games {
class OurGamesManager;
struct GameData;
}  // namespace zenk::game::our_games

namespace game {

class AnalyticsSystem;
class LocalizationSystem;
class NativeSystem;
class OurGameView;
class Player;
class UISystem;

// The maker's other games, one entry each with its picture and store link, and the install tasks that pay
// keys once the reward server reports them done.
class OurGamesWindow : public BaseWindow {
    ENG_COMPONENT("OurGamesWindow")
    std::vector<OurGameView*> _gameViews;
    // Where each copy of the first view goes relative to the one before, and the list it lies in.
    eng::Vector2 _gameViewSpacing{470.0f, 0.0f};
    eng::RectTransform* _gameViewsContent = nullptr;
    // The scrolling area around the list: a list narrower than it is centred, a wider one starts at its left.
    eng::RectTransform* _gameViewsArea = nullptr;
    AnalyticsSystem* _analyticsSystem = nullptr;
    LocalizationSystem* _localizationSystem = nullptr;
    NativeSystem* _nativeSystem = nullptr;
    zenk::game::our_games::OurGamesManager* _ourGamesManager = nullptr;
    Player* _player = nullptr;
    UISystem* _uiSystem = nullptr;

public:
    static constexpr int TaskRewardKeysAmount = 20;
    static constexpr const char* DefaultLocalizationCode = "en";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Refresh();
    void CollectReward(const std::string& name);
    static std::string GetTaskDescription(const zenk::game::our_games::GameData& game,
                                          const std::string& language);

    const std::vector<OurGameView*>& GameViews() const { return _gameViews; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;

private:
    std::uint64_t _statusHandle = 0;
};

}  // namespace game
