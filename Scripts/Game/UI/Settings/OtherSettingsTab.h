#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Dropdown;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class GameInput;
class LocalizationSystem;
class NativeSystem;
class ResetProgressSystem;

// The settings window's last tab: the platform's sign-in and leaderboard, sharing, the hold-to-rotate look
// and the progress reset. Its toggle shows only when one of the first three lines does.
class OtherSettingsTab : public eng::Component {
    ENG_COMPONENT("OtherSettingsTab")
    eng::SceneObject* _tabToggle = nullptr;
    eng::SceneObject* _loginLineRoot = nullptr;
    eng::Button* _loginButton = nullptr;
    eng::Button* _leaderboardButton = nullptr;
    eng::SceneObject* _shareLineRoot = nullptr;
    eng::Button* _shareButton = nullptr;
    // The other mobile platform's sign-in line: never offered here.
    eng::SceneObject* _secondLoginLineRoot = nullptr;
    eng::Button* _secondLoginButton = nullptr;
    eng::Button* _secondLeaderboardButton = nullptr;
    eng::SceneObject* _holdToRotateModeLine = nullptr;
    eng::Dropdown* _holdToRotateModeDropDown = nullptr;
    eng::Button* _resetProgressButton = nullptr;
    eng::TextLabel* _resetProgressPriceText = nullptr;

    AudioSystem* _audioSystem = nullptr;
    Game* _game = nullptr;
    GameInput* _input = nullptr;
    LocalizationSystem* _localizationSystem = nullptr;
    NativeSystem* _nativeSystem = nullptr;
    ResetProgressSystem* _resetProgressSystem = nullptr;
    std::function<void()> _closeWindowAction;
    eng::EventHandle _languageChangedHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game, std::function<void()> closeWindowAction);
    void Refresh();

    void OnLoginClicked();
    void OnHoldToRotateModeChanged(int option);
    void OnResetProgressClicked();

protected:
    void OnDestroy() override;

private:
    void RefreshHoldToRotate();
};

}  // namespace game
