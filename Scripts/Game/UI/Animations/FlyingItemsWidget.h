#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Tween.h"

namespace eng {
class ItemDefinition;
class LegacyAnimation;
class RectTransform;
}  // namespace eng

namespace game {

class UIFlyingItem;
class UIFlyingText;

// Flying icons and texts: each request a fresh view from its template, gone when its flight ends. Positions
// are canvas units (y up).
class FlyingItemsWidget : public eng::Component {
    ENG_COMPONENT("FlyingItemsWidget")
    // A text takes twice this.
    float _flyingTime = 0.65f;
    UIFlyingItem* _flyingItemTemplate = nullptr;
    UIFlyingText* _flyingTextTemplate = nullptr;
    eng::RectTransform* _flyingItemsRoot = nullptr;
    eng::RectTransform* _defaultFlyingItemStartPoint = nullptr;
    eng::RectTransform* _inventoryButtonPoint = nullptr;
    eng::LegacyAnimation* _inventoryButtonAnimation = nullptr;
    eng::Ease _flyingItemTweenType = eng::Ease::InOutQuad;
    // The first leg's dip; negative goes down.
    float _verticalRange = -50.0f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    float FlyingTime() const { return _flyingTime; }
    float VerticalRange() const { return _verticalRange; }
    eng::Vector2 DefaultFlyingItemStartPosition() const;
    eng::Vector2 InventoryButtonPosition() const;

    // Dips, then rises to the inventory button while gliding sideways; the button pulses on arrival.
    void FlyClaimedItem(const eng::ItemDefinition& itemDefinition, eng::Vector2 start);
    // Goes down, then up to the end point's height; it never moves sideways.
    void FlyText(std::string text, eng::Vector2 start, eng::Vector2 end);
};

}  // namespace game
