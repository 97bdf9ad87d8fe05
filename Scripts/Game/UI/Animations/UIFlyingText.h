#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng {
class TextLabel;
}  // namespace eng

namespace game {

// A short text flying across the screen (the experience gain).
class UIFlyingText : public eng::Component {
    ENG_COMPONENT("UIFlyingText")
    eng::TextLabel* _text = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void SetText(std::string_view text);
    // Room for the usual flying texts, made before the play so that a flight assigns its text in place.
    void ReserveText();
    const std::string& Text() const;
};

}  // namespace game
