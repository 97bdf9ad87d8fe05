#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

// A line (or lines, split at '\n') of UTF-8 text in its node's rectangle; the drawing backend shows it while
// its object is active. Font size in canvas units. Not a raycast target unless the content says so.
// A LocalizedLabel (engine/localization) on the same object binds the text to a term.
class TextLabel : public Graphic {
    ENG_COMPONENT("TextLabel")
    std::string _text;
    float _fontSize = 32.0f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;

public:
    TextLabel() : Graphic(false) {}
    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
};

}  // namespace eng
