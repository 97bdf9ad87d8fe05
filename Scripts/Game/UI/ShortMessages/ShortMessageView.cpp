/*
 * Passes a toast's text to its label and reads it back from there, keeping no copy.
 */
#include "Scripts/Game/UI/ShortMessages/ShortMessageView.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"

namespace game {

void ShortMessageView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_messageLabel", _messageLabel);
}

void ShortMessageView::SetContent(std::string text) {
    if (!_messageLabel) {
        eng::Log::Error("ShortMessageView. SetContent. The message label is not set");
        return;
    }
    _messageLabel->SetText(std::move(text));
}

// The result is a reference, so the case without a label needs a string that outlives the call.
const std::string& ShortMessageView::Content() const {
    static const std::string none;
    return _messageLabel ? _messageLabel->Text() : none;
}

}  // namespace game
