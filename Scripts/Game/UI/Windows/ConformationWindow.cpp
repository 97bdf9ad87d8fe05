/*
 * Asks a yes-or-no question and runs the stored action on yes. Show sets the action and the
 * message before opening; both buttons close the window, and only the confirm button goes on to
 * the action.
 */
#include "Scripts/Game/UI/Windows/ConformationWindow.h"

#include "engine/content/FieldVisitor.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/ui/Selectable.h"

namespace game {

void ConformationWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_message", _message);
    visitor.Field("_confirmButton", _confirmButton);
    visitor.Field("_cancelButton", _cancelButton);
}

void ConformationWindow::Show(const std::string& messageKey, std::function<void()> confirmAction) {
    _confirmAction = std::move(confirmAction);
    // The key is set as a localization term, not as finished text.
    if (_message) _message->SetTerm(messageKey);
    BaseWindow::Show();
}

void ConformationWindow::OnInit(Game&) {
    if (_confirmButton) _confirmButton->ClickEvent.Add(this, &ConformationWindow::OnConfirmClicked);
    // Cancelling leaves the action stored but does not run it.
    if (_cancelButton) _cancelButton->ClickEvent.Add([this] { CloseButtonClicked(); });
}

void ConformationWindow::OnConfirmClicked() {
    CloseButtonClicked();
    // Kept: the next Show replaces it.
    if (_confirmAction) _confirmAction();
}

}  // namespace game
