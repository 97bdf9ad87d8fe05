#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Math.h"

namespace eng {
class Button;
class Image;
class SceneObject;
}  // namespace eng

namespace game {

class Beacon;
class BeaconSystem;
class GameButton;

// One selectable icon of the beacon window.
class BeaconIconView : public eng::Component {
    ENG_COMPONENT("BeaconIconView")
    eng::Image* _icon = nullptr;
    eng::SceneObject* _selectedObject = nullptr;
    eng::Button* _button = nullptr;
    int _index = 0;
    std::function<void(int)> _onClickAction;
    bool _isBound = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(int index, const std::string& icon, std::function<void(int)> onClick);
    void SetSelected(bool isSelected);
    void OnClick();
    int Index() const { return _index; }
    bool IsSelected() const;
};

// Chooses the icon of one deployed beacon and, opened from the beacon itself, picks it up again.
class BeaconWindow : public BaseWindow {
    ENG_COMPONENT("BeaconWindow")
    GameButton* _changeIconButton = nullptr;
    GameButton* _undeployBeaconButton = nullptr;
    eng::Image* _activeIcon = nullptr;
    std::vector<BeaconIconView*> _iconViews;
    // Where each copy of the first icon view goes: the first view's place plus its index times this, in
    // rows of _iconViewsPerRow.
    eng::Vector2 _iconViewSpacing{120.0f, -120.0f};
    int _iconViewsPerRow = 3;
    int _activeIconIndex = 0;
    BeaconSystem* _beaconSystem = nullptr;
    Beacon* _beacon = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(Beacon& beacon, bool showUndeployButton);

    Beacon* EditedBeacon() const { return _beacon; }
    int ActiveIconIndex() const { return _activeIconIndex; }
    const std::vector<BeaconIconView*>& IconViews() const { return _iconViews; }

    void OnIconViewClick(int index);
    void ChangeIconButtonClicked();
    void UndeployBeaconButtonClicked();

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnClose() override;

private:
    void InitIconViews();
    void RefreshIcons();
    void RefreshSelectedIcon();
    void RefreshChangeIconButton();
};

}  // namespace game
