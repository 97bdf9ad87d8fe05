#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace eng {
class RectTransform;
}  // namespace eng

namespace game {

class AudioSystem;
class ShortMessageView;

// Toasts: each one a fresh view that starts at the root, drifts to the end point and goes; several may be on
// screen at once, on the same path.
class ShortMessagesWidget : public eng::Component {
    ENG_COMPONENT("ShortMessagesWidget")
    ShortMessageView* _messageViewTemplate = nullptr;
    eng::RectTransform* _messagesRoot = nullptr;
    eng::RectTransform* _endPoint = nullptr;
    float _messageTime = 2.6f;
    AudioSystem* _audioSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void SetAudioSystem(AudioSystem* audioSystem) { _audioSystem = audioSystem; }
    float MessageTime() const { return _messageTime; }

    void ShowMessage(const std::string& text);
};

}  // namespace game
