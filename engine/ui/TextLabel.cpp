#include "engine/ui/TextLabel.h"

#include "engine/content/FieldVisitor.h"

namespace eng {

void TextLabel::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_text", _text);
}

}  // namespace eng
