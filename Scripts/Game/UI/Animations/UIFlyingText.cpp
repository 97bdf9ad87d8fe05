/*
 * Puts the text of a flight on its label, with room reserved beforehand so that short texts need
 * not allocate.
 */
#include "Scripts/Game/UI/Animations/UIFlyingText.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"

namespace game {

void UIFlyingText::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_text", _text);
}

void UIFlyingText::SetText(std::string_view text) {
    if (!_text) {
        eng::Log::Error("UIFlyingText. SetText. The text label is not set");
        return;
    }
    _text->AssignText(text);
}

void UIFlyingText::ReserveText() {
    if (_text) _text->ReserveText(64);
}

const std::string& UIFlyingText::Text() const {
    // Static, so the returned reference stays valid when there is no label.
    static const std::string none;
    return _text ? _text->Text() : none;
}

}  // namespace game
