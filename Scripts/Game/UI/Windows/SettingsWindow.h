#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Toggle;
}  // namespace eng

namespace game {

class GeneralSettingsTab;
class GraphicsSettingsTab;
class OtherSettingsTab;

// The player's options in three tabs chosen by three toggles; the tab chosen last stays chosen when the
// window opens again. The window stores nothing: every option belongs to the system that applies it.
class SettingsWindow : public BaseWindow {
    ENG_COMPONENT("SettingsWindow")
    eng::Toggle* _generalToggle = nullptr;
    eng::Toggle* _graphicsToggle = nullptr;
    eng::Toggle* _othersToggle = nullptr;
    GeneralSettingsTab* _generalSettingsTab = nullptr;
    GraphicsSettingsTab* _graphicsSettingsTab = nullptr;
    OtherSettingsTab* _otherSettingsTab = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    GeneralSettingsTab* GetGeneralSettingsTab() const { return _generalSettingsTab; }
    GraphicsSettingsTab* GetGraphicsSettingsTab() const { return _graphicsSettingsTab; }
    OtherSettingsTab* GetOtherSettingsTab() const { return _otherSettingsTab; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnUpdate() override;

private:
    void ShowTab(int index);
};

}  // namespace game
