#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class SceneObject;
}  // namespace eng

namespace zenk::game::our_games {
class OurGamesManager;
}

namespace game {

class AudioSystem;
class Game;
class GameInput;
class NativeSystem;
class WindowsSystem;

// The heads-up display's our-games button: shown once the catalog is ready where links may open, with a
// dot while an install task is left to do; it and the G key open the our-games window.
class OurGamesButtonWidget : public eng::Component {
    ENG_COMPONENT("OurGamesButtonWidget")
    eng::Button* _ourGamesButton = nullptr;
    eng::SceneObject* _notificationObject = nullptr;
    GameInput* _input = nullptr;
    NativeSystem* _nativeSystem = nullptr;
    zenk::game::our_games::OurGamesManager* _ourGamesManager = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;
    bool _isOurGamesButtonVisible = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Init(zenk::game::our_games::OurGamesManager* manager, NativeSystem* nativeSystem,
              WindowsSystem* windowsSystem, GameInput* input, AudioSystem* audioSystem);
    void Refresh();
    void PerSecondProcess();
    void Subscribe();
    void Unsubscribe();
    void OnClick();

    bool IsButtonOn() const;
    bool IsNotificationOn() const;
    eng::Button* Button() const { return _ourGamesButton; }

private:
    void OnStatusChecked();

    eng::EventHandle _clickHandle = 0;
    eng::EventHandle _shortcutHandle = 0;
    eng::EventHandle _statusHandle = 0;
    // Answers of the reward server seen; one that came while the display was not listening is shown when it
    // listens again.
    int _seenStatusAnswers = 0;
};

}  // namespace game
