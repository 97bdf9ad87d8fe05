/*
 * Edits a line of UTF-8 text that is stored as bytes but changed by whole characters. Typing and
 * Backspace build a new string and pass it to SetText, which updates the labels and raises the
 * change event. The focus is held by the UiTree, so this class asks the tree whether it has it and
 * returns it through the tree.
 */
#include "engine/ui/TextField.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"

namespace eng {

namespace {

// Continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points: "é"
// is two bytes and counts as one.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CodePoints(std::string_view text) {
    int count = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++count;
    return count;
}

}  // namespace

// The UI tree forgets the focus itself when a handler goes away.
TextField::~TextField() = default;

void TextField::VisitFields(FieldVisitor& visitor) {
    Selectable::VisitFields(visitor);
    visitor.Field("_text", _text);
    visitor.Field("_characterLimit", _characterLimit);
    visitor.Field("_textLabel", _textLabel);
    visitor.Field("_placeholder", _placeholder);
}

void TextField::Awake() {
    Refresh();
}

void TextField::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    // The labels are updated before the event, so handlers find them showing the new text. The
    // character limit is not applied here, only in Type.
    Refresh();
    ValueChangedEvent.Raise(_text);
}

void TextField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    Refresh();
}

bool TextField::IsFocused() const {
    const auto* tree = GetWorld().FindService<UiTree>();
    return tree && tree->FocusedTextField() == this;
}

void TextField::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    GetWorld().Service<UiTree>().Focus(this);
}

void TextField::Type(std::string_view utf8) {
    std::string text = _text;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        while (i + length < utf8.size() && IsContinuation(utf8[i + length])) ++length;
        const std::string_view character = utf8.substr(i, length);
        i += length;
        // Line breaks end an edit rather than enter the line.
        if (character == "\n" || character == "\r") continue;
        // Checked before each character: with a limit of 5 and "abcd" present, typing "xy" adds x
        // and stops at y. The single SetText below then raises at most one event for the whole
        // input.
        if (_characterLimit > 0 && CodePoints(text) >= _characterLimit) break;
        text.append(character);
    }
    SetText(std::move(text));
}

void TextField::Backspace() {
    if (_text.empty()) return;
    // Walks back to the character's lead byte: in "aé" (3 bytes) end goes from 2 to 1, which
    // leaves "a".
    std::size_t end = _text.size() - 1;
    while (end > 0 && IsContinuation(_text[end])) --end;
    SetText(_text.substr(0, end));
}

void TextField::EndEdit() {
    UiTree* tree = GetWorld().FindService<UiTree>();
    // The focus is dropped only if this field holds it, so disabling one field leaves another's
    // edit alone.
    if (tree && tree->FocusedTextField() == this) tree->Focus(nullptr);
}

void TextField::EditEnded() {
    EndEditEvent.Raise(_text);
}

void TextField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

void TextField::Refresh() {
    if (_textLabel) _textLabel->SetText(_text);
    if (_placeholder) _placeholder->Object().SetActive(_text.empty());
}

}  // namespace eng
