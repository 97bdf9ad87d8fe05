#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}  // namespace eng

namespace game {

class FlyingItemsWidget;

// Flying feedback: received items' icons fly to the heads-up display's inventory button, short texts fly
// across the screen. Needs no initialisation.
class UIAnimationsSystem : public eng::Component {
    ENG_COMPONENT("UIAnimationsSystem")
    FlyingItemsWidget* _flyingItemsWidget = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Canvas units.
    eng::Vector2 DefaultFlyingItemStartPosition() const;

    void FlyClaimedItem(const eng::ItemDefinition& itemDefinition);
    void FlyClaimedItem(const eng::ItemDefinition& itemDefinition, eng::Vector2 startPosition);
    // Only the height of `endPosition` is used.
    void FlyText(std::string_view text, eng::Vector2 startPosition, eng::Vector2 endPosition);
};

}  // namespace game
