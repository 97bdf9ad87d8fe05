#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class TextLabel;

// An editable line of text. A click focuses it; typed text (UiTree::AddTextInput) goes to the focused
// field, Backspace removes the last character, Return or a press elsewhere ends the edit and Escape ends it
// too (taking the Escape). The text label shows the text, the placeholder shows while it is empty.
class TextField : public Selectable {
    ENG_COMPONENT("TextField")
    std::string _text;
    int _characterLimit = 0;
    TextLabel* _textLabel = nullptr;
    TextLabel* _placeholder = nullptr;

public:
    ~TextField() override;
    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Characters (code points); 0 for no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    bool IsFocused() const;

    void OnPointerClick(const PointerEvent& event) override;

    Event<const std::string&> ValueChangedEvent;
    Event<const std::string&> EndEditEvent;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class UiTree;
    void Type(std::string_view utf8);
    void Backspace();
    void EndEdit();
    void EditEnded();
    void Refresh();
};

}  // namespace eng
