#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class LegacyAnimation;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class BoostersSystem;
class Game;
class GameInput;
class WindowsSystem;

// The heads-up display's boosters button: an icon per booster lit while it runs, a pulse every while that
// none runs, and the dot until the boosters window is first opened.
class ShowBoostersButton : public eng::Component {
    ENG_COMPONENT("ShowBoostersButton")
    eng::Button* _button = nullptr;
    std::vector<eng::Image*> _icons;
    eng::LegacyAnimation* _attentionAnimation = nullptr;
    eng::SceneObject* _notificationObject = nullptr;
    int _attentionInterval = 15;
    eng::Vector4 _boosterActiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Vector4 _boosterNotActiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    AudioSystem* _audioSystem = nullptr;
    BoostersSystem* _boostersSystem = nullptr;
    GameInput* _input = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    int _boostersCount = 0;
    int _activeBoostersCount = -1;
    bool _playAttentionAnimation = false;
    int _attentionTimer = 0;
    eng::EventHandle _shortcutHandle = 0;
    eng::EventHandle _clickHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Init(BoostersSystem* boostersSystem, WindowsSystem* windowsSystem, GameInput* input, AudioSystem* audioSystem);
    void RefreshState(bool force);
    void PerSecondProcess();
    void OnClick();
    void Subscribe();
    void Unsubscribe();

    int AttentionTimer() const { return _attentionTimer; }
    bool PlaysAttentionAnimation() const { return _playAttentionAnimation; }
    eng::SceneObject* NotificationObject() const { return _notificationObject; }
    const std::vector<eng::Image*>& Icons() const { return _icons; }
    // Counts the pulses, for tests and the log.
    int AttentionPulses() const { return _attentionPulses; }

private:
    int _attentionPulses = 0;
};

}  // namespace game
