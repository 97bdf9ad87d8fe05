#include "Scripts/Game/UI/Animations/FlyingItemsWidget.h"

#include "Scripts/Game/UI/Animations/UIFlyingItem.h"
#include "Scripts/Game/UI/Animations/UIFlyingText.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace game {
namespace {

// A fresh view switched on at `start`, or null (logged) when its template has no RectTransform.
eng::RectTransform* PlaceView(eng::SceneObject& object, eng::Vector2 start, const char* operation) {
    auto* rect = object.GetComponent<eng::RectTransform>();
    if (!rect) {
        eng::Log::Error(std::string("FlyingItemsWidget. ") + operation +
                        ". The template has no RectTransform");
        object.GetWorld().Destroy(&object);
        return nullptr;
    }
    object.SetActive(true);
    rect->SetPosition(start);
    return rect;
}

}  // namespace

void FlyingItemsWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_flyingTime", _flyingTime);
    visitor.Field("_flyingItemTemplate", _flyingItemTemplate);
    visitor.Field("_flyingTextTemplate", _flyingTextTemplate);
    visitor.Field("_flyingItemsRoot", _flyingItemsRoot);
    visitor.Field("_defaultFlyingItemStartPoint", _defaultFlyingItemStartPoint);
    visitor.Field("_inventoryButtonPoint", _inventoryButtonPoint);
    visitor.Field("_inventoryButtonAnimation", _inventoryButtonAnimation);
    visitor.Field("_flyingItemTweenType", _flyingItemTweenType);
    visitor.Field("_verticalRange", _verticalRange);
}

eng::Vector2 FlyingItemsWidget::DefaultFlyingItemStartPosition() const {
    if (!_defaultFlyingItemStartPoint) {
        eng::Log::Error("FlyingItemsWidget. The default flying item start point is not set");
        return eng::Vector2(0.0f);
    }
    return _defaultFlyingItemStartPoint->Position();
}

eng::Vector2 FlyingItemsWidget::InventoryButtonPosition() const {
    return _inventoryButtonPoint ? _inventoryButtonPoint->Position() : eng::Vector2(0.0f);
}

void FlyingItemsWidget::FlyClaimedItem(const eng::ItemDefinition& itemDefinition, eng::Vector2 start) {
    if (!_flyingItemTemplate || !_flyingItemsRoot || !_inventoryButtonPoint) {
        eng::Log::Error(
            "FlyingItemsWidget. FlyClaimedItem. The item template, root or inventory button is not set");
        return;
    }
    UIFlyingItem* view = MakeViewFromTemplate(*_flyingItemTemplate, &_flyingItemsRoot->Object());
    view->SetItem(itemDefinition);
    eng::SceneObject& object = view->Object();
    eng::RectTransform* rect = PlaceView(object, start, "FlyClaimedItem");
    if (!rect) return;
    const eng::Vector2 end = _inventoryButtonPoint->Position();
    const float t = _flyingTime;

    eng::World& world = GetWorld();
    eng::Tweens& tweens = world.Service<eng::UiTree>().GetTweens();
    tweens.MoveY(*rect, start.y + _verticalRange, t / 2.0f).SetEase(eng::Ease::Linear);
    tweens.MoveY(*rect, end.y, t / 2.0f).SetEase(eng::Ease::Linear).SetDelay(t / 2.0f);
    eng::LegacyAnimation* pulse = _inventoryButtonAnimation;
    tweens.MoveX(*rect, end.x, t).SetEase(_flyingItemTweenType).OnComplete([&world, &object, pulse] {
        if (pulse) pulse->Play();
        world.Destroy(&object);
    });
}

void FlyingItemsWidget::FlyText(std::string text, eng::Vector2 start, eng::Vector2 end) {
    if (!_flyingTextTemplate || !_flyingItemsRoot) {
        eng::Log::Error("FlyingItemsWidget. FlyText. The text template or root is not set");
        return;
    }
    UIFlyingText* view = MakeViewFromTemplate(*_flyingTextTemplate, &_flyingItemsRoot->Object());
    view->SetText(std::move(text));
    eng::SceneObject& object = view->Object();
    eng::RectTransform* rect = PlaceView(object, start, "FlyText");
    if (!rect) return;
    const float t = _flyingTime;

    eng::World& world = GetWorld();
    eng::Tweens& tweens = world.Service<eng::UiTree>().GetTweens();
    tweens.MoveY(*rect, start.y + 3.0f * _verticalRange, t).SetEase(eng::Ease::Linear);
    tweens.MoveY(*rect, end.y, t).SetEase(eng::Ease::Linear).SetDelay(t).OnComplete([&world, &object] {
        world.Destroy(&object);
    });
}

}  // namespace game
