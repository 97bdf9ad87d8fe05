#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class SceneObject;
class Toggle;
}  // namespace eng

namespace game {

class CraftWidget;
class UpgradeWidget;

// The craft station's window: a craft tab and an upgrade tab chosen by two toggles. The tab chosen last
// stays chosen when the window opens again, and opening prepares it afresh.
class CraftWindow : public BaseWindow {
    ENG_COMPONENT("CraftWindow")
    eng::Toggle* _craftToggle = nullptr;
    eng::Toggle* _upgradeToggle = nullptr;
    CraftWidget* _craftWidget = nullptr;
    UpgradeWidget* _upgradeWidget = nullptr;
    eng::SceneObject* _craftToggleHighlighting = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    CraftWidget* GetCraftWidget() const { return _craftWidget; }
    UpgradeWidget* GetUpgradeWidget() const { return _upgradeWidget; }
    eng::SceneObject* CraftToggleHighlighting() const { return _craftToggleHighlighting; }

    void OnCraftToggle(bool isOn);
    void OnUpgradeToggle(bool isOn);
    void HideTutorialHighlightings(const eng::SceneObject* exceptObject);

protected:
    void OnInit(Game& game) override;
    void OnShow() override;

private:
    void ShowCraftTab();
    void ShowUpgradeTab();
};

}  // namespace game
