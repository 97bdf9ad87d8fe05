/*
 * Declares a window that is opened with a required number of keys and a placement name for
 * analytics. It fills in the fixed steps of BaseWindow: OnInit fetches the systems, OnSubscribe
 * and OnUnsubscribe mark the span in which it follows the player's keys, and OnShow draws the
 * count. The systems are borrowed pointers, tested before use.
 */
#pragma once

#include <functional>
#include <string>

#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {
class Button;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AdsSystem;
class AnalyticsSystem;
class Player;
class UISystem;

// Held against required keys, and a key for each rewarded video; it closes by itself once enough are held.
class BuyKeysWindow : public BaseWindow {
    ENG_COMPONENT("BuyKeysWindow")
    eng::TextLabel* _keysAmountLabel = nullptr;
    eng::Button* _adsButton = nullptr;
    eng::Vector4 _enoughKeysColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Vector4 _notEnoughKeysColor{1.0f, 0.0f, 0.0f, 1.0f};
    eng::SceneObject* _notEnoughKeysMessage = nullptr;
    int _requiredKeysAmount = 0;
    std::string _analyticsPlacement;
    Player* _player = nullptr;
    UISystem* _uiSystem = nullptr;
    AdsSystem* _adsSystem = nullptr;
    AnalyticsSystem* _analyticsSystem = nullptr;
    // Identifies the listener on the player's key changes, and is zero before the first one is
    // added.
    eng::EventHandle _keysHandle = 0;

public:
    static constexpr const char* AdsPlacement = "Add Key Ads";

    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    // An overload declared here would hide the base Show without arguments, hence the using line
    // above.
    void Show(int requiredKeysAmount, const std::string& analyticsPlacement);
    void AdsButtonClicked();
    void OnAdsWatched();

    int RequiredKeysAmount() const { return _requiredKeysAmount; }
    const std::string& AnalyticsPlacement() const { return _analyticsPlacement; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;

private:
    void RefreshKeys();
    void OnKeysChanged();
};

}  // namespace game
