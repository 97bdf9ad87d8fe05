#pragma once

#include "engine/scene/Component.h"

namespace eng {
class Image;
class ItemDefinition;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

// An item's name with level, description and icon; cleared, it shows only its empty content (a hint saying
// what the panel is for), when the scene gives it one.
class FullItemDescription : public eng::Component {
    ENG_COMPONENT("FullItemDescription")
    eng::TextLabel* _nameText = nullptr;
    eng::TextLabel* _descriptionText = nullptr;
    eng::Image* _icon = nullptr;
    eng::SceneObject* _emptyContent = nullptr;
    const eng::ItemDefinition* _item = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const eng::ItemDefinition* Item() const { return _item; }
    // None clears the panel.
    void SetItem(const eng::ItemDefinition* item);
    void Clear() { SetItem(nullptr); }
};

}  // namespace game
