#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

// UTF-8 text in its node's rectangle; the drawing backend shows it while its object is active. Lines break
// at '\n' and, unless _wrap is off, where the rectangle's width ends. With _bestFit the size is the largest
// between _minFontSize and _maxFontSize (0: _fontSize) at which all of it fits; _overflow says what happens
// to text that still does not. Font sizes in canvas units. Not a raycast target unless the content says so.
// A LocalizedLabel (engine/localization) on the same object binds the text to a term.
class TextLabel : public Graphic {
    ENG_COMPONENT("TextLabel")
    std::string _text;
    float _fontSize = 32.0f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _wrap = true;
    bool _bestFit = false;
    float _minFontSize = 16.0f;
    float _maxFontSize = 0.0f;
    TextOverflow _overflow = TextOverflow::Overflow;

public:
    TextLabel() : Graphic(false) {}
    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Copied into the buffer the label keeps: a text no longer than the ones before allocates nothing.
    void AssignText(std::string_view text) { _text.assign(text); }
    // Room for texts up to this length, so that the later ones are assigned without allocating.
    void ReserveText(std::size_t length) { _text.reserve(length); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    TextStyle Style() const;
    void SetStyle(const TextStyle& style);

    // The text laid out in a box of the given size (canvas units), with the UI's fonts; kept until the
    // text, the style or the box change.
    const TextLayout& LayoutIn(Vector2 box) const;

private:
    mutable TextLayout _layout;
    mutable std::string _laidText;
    mutable Vector2 _laidBox{-1.0f};
    mutable TextStyle _laidStyle;
};

}  // namespace eng
