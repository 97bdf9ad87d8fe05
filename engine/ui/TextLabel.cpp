/*
 * Carries the label's settings to and from a TextStyle and lays the text out on demand, keeping
 * the last layout until one of its inputs differs.
 */
#include "engine/ui/TextLabel.h"

#include "engine/content/FieldVisitor.h"

namespace eng {

void TextLabel::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("_text", _text);
    visitor.Field("_fontSize", _fontSize);
    visitor.Field("_alignment", _alignment);
    visitor.Field("_wrap", _wrap);
    visitor.Field("_bestFit", _bestFit);
    visitor.Field("_minFontSize", _minFontSize);
    visitor.Field("_maxFontSize", _maxFontSize);
    visitor.Field("_overflow", _overflow);
}

TextStyle TextLabel::Style() const {
    TextStyle style;
    style.fontSize = _fontSize;
    style.wrap = _wrap;
    style.bestFit = _bestFit;
    style.minFontSize = _minFontSize;
    style.maxFontSize = _maxFontSize;
    style.overflow = _overflow;
    return style;
}

// The alignment is not part of a TextStyle and stays as it was.
void TextLabel::SetStyle(const TextStyle& style) {
    _fontSize = style.fontSize;
    _wrap = style.wrap;
    _bestFit = style.bestFit;
    _minFontSize = style.minFontSize;
    _maxFontSize = style.maxFontSize;
    _overflow = style.overflow;
}

// The reference leads to the label's one cached layout, which the next call with another text, box
// or style overwrites. The cache changes inside a const method without a lock, so calls on the
// same label must not overlap between threads. The remembered box starts at -1, so the first call
// with a real size computes.
const TextLayout& TextLabel::LayoutIn(Vector2 box) const {
    const TextStyle style = Style();
    const bool sameStyle =
        style.fontSize == _laidStyle.fontSize && style.wrap == _laidStyle.wrap &&
        style.bestFit == _laidStyle.bestFit && style.minFontSize == _laidStyle.minFontSize &&
        style.maxFontSize == _laidStyle.maxFontSize && style.overflow == _laidStyle.overflow;
    if (sameStyle && box == _laidBox && _text == _laidText) return _layout;
    _layout = LayoutText(FontSet::Default(), _text, box, style);
    _laidText = _text;
    _laidBox = box;
    _laidStyle = style;
    return _layout;
}

}  // namespace eng
