#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}

namespace game {

class AdOfferItemGenerator;
class AdsSystem;
class AnalyticsSystem;
class Game;
class GameInput;
class Player;
class RandomAdsOfferButton;
class ShortMessagesSystem;
class UISystem;
class WindowsSystem;

enum class AdOfferState { Cooldown = 0, Showing = 1 };

// From time to time, while the ad service has a rewarded ad ready, the display offers one useful item for
// one key: 10 s on screen, then 60 s of cooldown; the first comes 120 s after start-up. Nothing is saved.
class AdOffersSystem : public eng::Component {
    ENG_COMPONENT("AdOffersSystem")
    AdOfferItemGenerator* _itemGenerator = nullptr;
    RandomAdsOfferButton* _offerButton = nullptr;
    float _offerTimer = 0.0f;
    AdOfferState _state = AdOfferState::Cooldown;
    const eng::ItemDefinition* _rewardItemDefinition = nullptr;
    Game* _game = nullptr;
    AdsSystem* _adsSystem = nullptr;
    AnalyticsSystem* _analyticsSystem = nullptr;
    GameInput* _input = nullptr;
    Player* _player = nullptr;
    ShortMessagesSystem* _shortMessagesSystem = nullptr;
    UISystem* _uiSystem = nullptr;
    WindowsSystem* _windowsSystem = nullptr;

public:
    static constexpr float OfferCooldownTime = 60.0f;
    static constexpr float OfferShowingTime = 10.0f;
    static constexpr float FirstOfferTime = 120.0f;

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PerFrameProcess(float deltaTime);
    void PerSecondProcess();
    void OnOfferButtonClicked();
    void OfferButtonClickedByShortcut();

    AdOfferState State() const { return _state; }
    float OfferTimer() const { return _offerTimer; }
    const eng::ItemDefinition* OfferedItem() const { return _rewardItemDefinition; }

private:
    void EnterCooldown();
    void EnterShowing();
};

}  // namespace game
