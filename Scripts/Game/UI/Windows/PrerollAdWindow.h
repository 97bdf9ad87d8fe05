#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Button;
}  // namespace eng

namespace game {

class AdsSystem;

// The pre-roll advertisement's offer before play: its play button closes it and starts an interstitial;
// any ordinary close hands the gates back their new-game flag.
class PrerollAdWindow : public BaseWindow {
    ENG_COMPONENT("PrerollAdWindow")
    eng::Button* _playButton = nullptr;
    AdsSystem* _adsSystem = nullptr;
    bool _isNewGame = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(bool isNewGame);
    bool IsNewGame() const { return _isNewGame; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override {}
    void OnOrdinaryClose() override;

private:
    void OnPlayClicked();
};

}  // namespace game
