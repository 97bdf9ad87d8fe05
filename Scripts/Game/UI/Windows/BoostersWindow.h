#pragma once

#include <vector>

#include "Scripts/Game/Boosters/BoosterType.h"
#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Button;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class BoostersSystem;
class Player;
class UISystem;

// One booster of the boosters window: what it does, the time left while it runs, and the buy button that
// adds the next block of time for a key, until the time left passes the limit.
class BoosterItemView : public eng::Component {
    ENG_COMPONENT("BoosterItemView")
    eng::TextLabel* _description = nullptr;
    eng::TextLabel* _addingTime = nullptr;
    eng::TextLabel* _timerTime = nullptr;
    eng::SceneObject* _notActiveRoot = nullptr;
    eng::SceneObject* _activeRoot = nullptr;
    eng::SceneObject* _okIconObject = nullptr;
    eng::Button* _adButton = nullptr;
    AudioSystem* _audioSystem = nullptr;
    BoostersSystem* _boostersSystem = nullptr;
    Player* _player = nullptr;
    UISystem* _uiSystem = nullptr;
    bool _isInitialized = false;
    BoosterType _boosterType = BoosterType::NeedsBooster;

public:
    static constexpr int MAX_TIME_LIMIT = 6000;
    static constexpr int KeysPrice = 1;

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void SetContent(BoosterType boosterType);
    void RefreshState();
    void OnAdClick();

    BoosterType Type() const { return _boosterType; }
    eng::Button* AdButton() const { return _adButton; }

private:
    static void SetActiveIfDiffers(eng::SceneObject* object, bool isActive);
};

class BoostersWindow : public BaseWindow {
    ENG_COMPONENT("BoostersWindow")
    std::vector<BoosterItemView*> _itemViews;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    const std::vector<BoosterItemView*>& ItemViews() const { return _itemViews; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    // The views' own refresh of every frame they show.
    void OnUpdate() override;
};

}  // namespace game
