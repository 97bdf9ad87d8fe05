#pragma once

#include <string>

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

    void SetText(std::string text);
    const std::string& Text() const;
};

}  // namespace game
