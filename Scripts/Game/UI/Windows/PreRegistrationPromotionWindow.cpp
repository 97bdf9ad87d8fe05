/*
 * Shows the promotion's key reward and passes a click on the link button to the promotion system,
 * which is fetched once at initialisation.
 */
#include "Scripts/Game/UI/Windows/PreRegistrationPromotionWindow.h"

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Promotions/PreRegistrationPromotionSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

void PreRegistrationPromotionWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_rewardKeysAmount", _rewardKeysAmount);
    visitor.Field("_openUrlButton", _openUrlButton);
}

void PreRegistrationPromotionWindow::OnInit(Game& game) {
    _registrationPromotionSystem = game.GetPreRegistrationPromotionSystem();
    if (_openUrlButton)
        _openUrlButton->ClickEvent.Add([this] {
            // The system is checked at click time, so without one the button does nothing.
            if (_registrationPromotionSystem) _registrationPromotionSystem->OpenUrl();
        });
}

// The amount is read again on each showing; a reward of 50 reads "+50". Without a system the label
// keeps its earlier text.
void PreRegistrationPromotionWindow::OnShow() {
    if (_rewardKeysAmount && _registrationPromotionSystem)
        _rewardKeysAmount->SetText(fmt::format("+{}", _registrationPromotionSystem->RewardKeysAmount()));
}

}  // namespace game
