#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AdsSystem;

// Announces a random interstitial with a short countdown that cannot be closed, then asks for the ad and
// lets the player continue. The registry marks it as a window that pauses the gameplay while open.
class RandomAdsWindow : public BaseWindow {
    ENG_COMPONENT("RandomAdsWindow")
    eng::SceneObject* _beforeAdsContent = nullptr;
    eng::SceneObject* _afterAdsContent = nullptr;
    eng::TextLabel* _leftTimeText = nullptr;
    GameButton* _continueButton = nullptr;
    AdsSystem* _adsSystem = nullptr;
    bool _isBeforeAds = false;
    float _beforeAdsTimer = 0.0f;

public:
    // Not 2: the text reads 2 and then 1 and the ad comes before a third number would show.
    static constexpr float BeforeAdsTime = 1.99f;

    void VisitFields(eng::FieldVisitor& visitor) override;
    bool IsBeforeAds() const { return _isBeforeAds; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnUpdate() override;

private:
    void EndCountdown();
    void RefreshText();
};

}  // namespace game
