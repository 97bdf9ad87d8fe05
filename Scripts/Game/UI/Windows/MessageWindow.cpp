/*
 * Writes the message into its label before the base window opens; with no label bound the window
 * still opens, without text.
 */
#include "Scripts/Game/UI/Windows/MessageWindow.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/TextLabel.h"

namespace game {

void MessageWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_messageText", _messageText);
}

void MessageWindow::Show(const std::string& message) {
    if (_messageText) _messageText->SetText(message);
    BaseWindow::Show();
}

}  // namespace game
