#pragma once

#include <functional>
#include <string>

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Button;
class LocalizedLabel;
}  // namespace eng

namespace game {

// Confirm or cancel a question; the confirmation closes the window before its action runs, so an action
// that opens another window finds this one already closed.
class ConformationWindow : public BaseWindow {
    ENG_COMPONENT("ConformationWindow")
    eng::LocalizedLabel* _message = nullptr;
    eng::Button* _confirmButton = nullptr;
    eng::Button* _cancelButton = nullptr;
    std::function<void()> _confirmAction;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(const std::string& messageKey, std::function<void()> confirmAction);

protected:
    void OnInit(Game& game) override;
    void OnShow() override {}

private:
    void OnConfirmClicked();
};

}  // namespace game
