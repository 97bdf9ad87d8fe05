#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace eng {

// A line of text on the screen; the drawing backend shows it while its object is active.
class TextLabel : public Component {
    ENG_COMPONENT("TextLabel")
    std::string _text;

public:
    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
};

}  // namespace eng
