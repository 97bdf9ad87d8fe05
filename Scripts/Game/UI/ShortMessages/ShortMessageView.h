#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace eng {
class TextLabel;
}  // namespace eng

namespace game {

// One toast: a line of text.
class ShortMessageView : public eng::Component {
    ENG_COMPONENT("ShortMessageView")
    eng::TextLabel* _messageLabel = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void SetContent(std::string text);
    const std::string& Content() const;
};

}  // namespace game
