/*
 * Hosts the house ad's view and tells the ad system when the window is closed by force. Ordinary
 * closing is not handled here.
 */
#include "Scripts/Game/UI/Windows/CrossPromoAdsWindow.h"

#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsView.h"
#include "Scripts/Game.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void CrossPromoAdsWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_crossPromoAdsView", _crossPromoAdsView);
}

void CrossPromoAdsWindow::OnInit(Game& game) {
    // Turns off Escape for this window itself; the header's override covers the windows below.
    _canCloseByEscapeButton = false;
    _crossPromoAdsSystem = game.GetCrossPromoAdsSystem();
    if (_crossPromoAdsView)
        _crossPromoAdsView->Init();
    else
        eng::Log::Error("CrossPromoAdsWindow needs its CrossPromoAdsView");
}

void CrossPromoAdsWindow::ForceClose() {
    // Read before the base call, because closing can end the subscription. Without it, a forced
    // close of a window that was not open would also be reported as an ended ad.
    const bool wasOpen = IsSubscribed();
    BaseWindow::ForceClose();
    if (wasOpen && _crossPromoAdsSystem) _crossPromoAdsSystem->OnAdWindowForceClosed();
}

}  // namespace game
