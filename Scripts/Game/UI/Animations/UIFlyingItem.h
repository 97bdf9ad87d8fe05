#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace eng {
class Image;
class ItemDefinition;
}  // namespace eng

namespace game {

// The icon of a received item on its way to the inventory button.
class UIFlyingItem : public eng::Component {
    ENG_COMPONENT("UIFlyingItem")
    eng::Image* _icon = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void SetItem(const eng::ItemDefinition& itemDefinition);
    std::string_view Icon() const;
};

}  // namespace game
