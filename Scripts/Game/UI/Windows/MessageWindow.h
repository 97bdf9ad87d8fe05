#pragma once

#include <string>

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class TextLabel;
}  // namespace eng

namespace game {

// A one-line notice, already localized by whoever shows it.
class MessageWindow : public BaseWindow {
    ENG_COMPONENT("MessageWindow")
    eng::TextLabel* _messageText = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(const std::string& message);

protected:
    void OnInit(Game&) override {}
    void OnShow() override {}
};

}  // namespace game
