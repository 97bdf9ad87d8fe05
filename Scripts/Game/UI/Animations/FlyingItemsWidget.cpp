/*
 * Flies item icons and short texts over the canvas with views that are reused between flights. A
 * request takes an idle view, fills in its content, places it at the start and queues tweens; when
 * the last one completes, the view is parked for the next request. Start fills the idle lists
 * ahead of time, and a request that finds its list empty makes another view. A view is either in
 * its idle list or in flight, never both.
 */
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

// A view switched on at `start`, or null (logged) when its template has no RectTransform.
eng::RectTransform* PlaceView(eng::SceneObject& object, eng::Vector2 start, const char* operation) {
    auto* rect = object.GetComponent<eng::RectTransform>();
    if (!rect) {
        eng::Log::Error(std::string("FlyingItemsWidget. ") + operation +
                        ". The template has no RectTransform");
        // The view has already left the idle list, so destroying it leaves no stale pointer there.
        // After a null result the caller must not touch the view again.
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

void FlyingItemsWidget::Start() {
    // Made now, while the game loads, so that no flight of the play has to make one. They are made under the
    // flights' root, all of them before any is parked, so that its list of children has room for them all.
    if (!_flyingItemsRoot) return;
    std::vector<UIFlyingItem*> items;
    std::vector<UIFlyingText*> texts;
    // A template without a RectTransform is not prepared, since PlaceView would destroy each of
    // its views on first use.
    if (_flyingItemTemplate && _flyingItemTemplate->Object().GetComponent<eng::RectTransform>())
        for (std::size_t i = _idleItems.size(); i < PreparedViews; ++i)
            items.push_back(MakeViewFromTemplate(*_flyingItemTemplate, &_flyingItemsRoot->Object()));
    if (_flyingTextTemplate && _flyingTextTemplate->Object().GetComponent<eng::RectTransform>())
        for (std::size_t i = _idleTexts.size(); i < PreparedViews; ++i)
            texts.push_back(MakeViewFromTemplate(*_flyingTextTemplate, &_flyingItemsRoot->Object()));
    // Room for eight, so parking views made beyond the prepared four does not grow the list until
    // more than eight are idle.
    _idleItems.reserve(2 * PreparedViews);
    _idleTexts.reserve(2 * PreparedViews);
    for (UIFlyingItem* item : items) ParkView(_idleItems, *item);
    for (UIFlyingText* text : texts) {
        text->ReserveText();
        ParkView(_idleTexts, *text);
    }
}

// The last one parked, moved to the end of the flights' root (drawn over the flights before it), or a new one.
template <class View>
View* FlyingItemsWidget::TakeView(std::vector<View*>& idle, const View& viewTemplate) {
    if (idle.empty()) return MakeViewFromTemplate(viewTemplate, &_flyingItemsRoot->Object());
    View* view = idle.back();
    idle.pop_back();
    view->Object().SetParent(&_flyingItemsRoot->Object());
    return view;
}

// What is left of its flight stops with it, as it did with a view that went away.
template <class View>
void FlyingItemsWidget::ParkView(std::vector<View*>& idle, View& view) {
    // A tween left running would go on moving the view after it had been taken for another flight.
    if (auto* rect = view.Object().template GetComponent<eng::RectTransform>())
        GetWorld().Service<eng::UiTree>().GetTweens().KillTarget(rect);
    view.Object().SetActive(false);
    view.Object().SetParent(&Object());
    idle.push_back(&view);
}

eng::Vector2 FlyingItemsWidget::DefaultFlyingItemStartPosition() const {
    if (!_defaultFlyingItemStartPoint) {
        eng::Log::Error("FlyingItemsWidget. The default flying item start point is not set");
        return eng::Vector2(0.0f);
    }
    return _defaultFlyingItemStartPoint->Position();
}

// Unlike the default start point, a missing button gives the zero position without logging an
// error.
eng::Vector2 FlyingItemsWidget::InventoryButtonPosition() const {
    return _inventoryButtonPoint ? _inventoryButtonPoint->Position() : eng::Vector2(0.0f);
}

void FlyingItemsWidget::FlyClaimedItem(const eng::ItemDefinition& itemDefinition, eng::Vector2 start) {
    if (!_flyingItemTemplate || !_flyingItemsRoot || !_inventoryButtonPoint) {
        eng::Log::Error(
            "FlyingItemsWidget. FlyClaimedItem. The item template, root or inventory button is not set");
        return;
    }
    UIFlyingItem* view = TakeView(_idleItems, *_flyingItemTemplate);
    // The icon is set before PlaceView switches the view on, so a reused view does not appear with
    // its previous item.
    view->SetItem(itemDefinition);
    eng::SceneObject& object = view->Object();
    eng::RectTransform* rect = PlaceView(object, start, "FlyClaimedItem");
    if (!rect) return;
    const eng::Vector2 end = _inventoryButtonPoint->Position();
    const float t = _flyingTime;

    eng::World& world = GetWorld();
    eng::Tweens& tweens = world.Service<eng::UiTree>().GetTweens();
    // Two vertical legs share the time of one sideways move. With the defaults and a start at y =
    // 300, the view reaches 250 after 0.325 s, then the delayed second leg takes it to the
    // button's height at 0.65 s.
    tweens.MoveY(*rect, start.y + _verticalRange, t / 2.0f).SetEase(eng::Ease::Linear);
    tweens.MoveY(*rect, end.y, t / 2.0f).SetEase(eng::Ease::Linear).SetDelay(t / 2.0f);
    // Two pointers: the callback stays inside std::function's own storage.
    tweens.MoveX(*rect, end.x, t).SetEase(_flyingItemTweenType).OnComplete([this, view] {
        if (_inventoryButtonAnimation) _inventoryButtonAnimation->Play();
        ParkView(_idleItems, *view);
    });
}

void FlyingItemsWidget::FlyText(std::string_view text, eng::Vector2 start, eng::Vector2 end) {
    if (!_flyingTextTemplate || !_flyingItemsRoot) {
        eng::Log::Error("FlyingItemsWidget. FlyText. The text template or root is not set");
        return;
    }
    UIFlyingText* view = TakeView(_idleTexts, *_flyingTextTemplate);
    view->SetText(text);
    eng::SceneObject& object = view->Object();
    eng::RectTransform* rect = PlaceView(object, start, "FlyText");
    if (!rect) return;
    const float t = _flyingTime;

    eng::World& world = GetWorld();
    eng::Tweens& tweens = world.Service<eng::UiTree>().GetTweens();
    // The dip is three times that of an item: with the defaults, a text starting at y = 300 sinks
    // to 150 in 0.65 s, then reaches the end height at 1.3 s.
    tweens.MoveY(*rect, start.y + 3.0f * _verticalRange, t).SetEase(eng::Ease::Linear);
    // Parking hangs on the delayed second leg because it finishes last.
    tweens.MoveY(*rect, end.y, t).SetEase(eng::Ease::Linear).SetDelay(t).OnComplete([this, view] {
        ParkView(_idleTexts, *view);
    });
}

}  // namespace game
