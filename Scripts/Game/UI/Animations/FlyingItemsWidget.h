#pragma once

#include <string_view>
#include <vector>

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

// Flying icons and texts: each request takes a view made from its template, parked again when its flight ends,
// so that the flights of a reward allocate nothing. Positions are canvas units (y up).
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
    // Views not flying, inactive under the widget itself: the flights' root holds only what flies.
    std::vector<UIFlyingItem*> _idleItems;
    std::vector<UIFlyingText*> _idleTexts;

public:
    // Views of each kind made before the first flight: a reward's texts (up to four) find them there.
    static constexpr int PreparedViews = 4;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Start() override;

    float FlyingTime() const { return _flyingTime; }
    float VerticalRange() const { return _verticalRange; }
    eng::Vector2 DefaultFlyingItemStartPosition() const;
    eng::Vector2 InventoryButtonPosition() const;

    // Dips, then rises to the inventory button while gliding sideways; the button pulses on arrival.
    void FlyClaimedItem(const eng::ItemDefinition& itemDefinition, eng::Vector2 start);
    // Goes down, then up to the end point's height; it never moves sideways.
    void FlyText(std::string_view text, eng::Vector2 start, eng::Vector2 end);

    std::size_t IdleItems() const { return _idleItems.size(); }
    std::size_t IdleTexts() const { return _idleTexts.size(); }

private:
    template <class View>
    View* TakeView(std::vector<View*>& idle, const View& viewTemplate);
    template <class View>
    void ParkView(std::vector<View*>& idle, View& view);
};

}  // namespace game
