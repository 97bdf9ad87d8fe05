#include "engine/ui/TextLabel.h"

#include "engine/content/FieldVisitor.h"

namespace eng {

void TextLabel::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("_text", _text);
    visitor.Field("_fontSize", _fontSize);
    visitor.Field("_alignment", _alignment);
}

}  // namespace eng
