#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Button;
class TextLabel;
}  // namespace eng

namespace game {

class PreRegistrationPromotionSystem;

// The pre-registration offer: the keys it pays and the button that opens the promoted link. It stays open
// after the link opens; the reward closes it.
class PreRegistrationPromotionWindow : public BaseWindow {
    ENG_COMPONENT("PreRegistrationPromotionWindow")
    eng::TextLabel* _rewardKeysAmount = nullptr;
    eng::Button* _openUrlButton = nullptr;
    PreRegistrationPromotionSystem* _registrationPromotionSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
};

}  // namespace game
