/*
 * Opens a choice list as UI nodes under the root canvas and takes it down again. Show builds a
 * blocker over the whole canvas and then the list above it; a click on an item goes through
 * Choose, which hides the list and sets the value, while a click on the blocker only hides. Both
 * nodes carry a DropdownPart, so that the dropdown and its nodes may be destroyed in either order.
 * The tree's open dropdown is set in Show and cleared in Hide or, when the nodes go first, in
 * PartGone.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"

namespace eng {

namespace {

constexpr Vector4 kListColor{0.08f, 0.13f, 0.2f, 0.96f};
constexpr Vector4 kItemColor{0.16f, 0.24f, 0.34f, 1.0f};
constexpr Vector4 kChosenColor{0.25f, 0.45f, 0.6f, 1.0f};
constexpr Vector4 kDimmed{0.62f, 0.7f, 0.76f, 1.0f};

// The size adds to the span between the anchors: with equal anchors it is the node's own size, and
// with anchors from 0 to 1 a size of 0 fills the parent.
RectTransform& AddRect(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    return rect;
}

}  // namespace

// Moves the items of a list that is longer than its room: drags and the wheel, kept inside the list's ends.
class DropdownListScroll final : public Component, public PointerHandler {
public:
    std::string_view TypeName() const override { return "DropdownListScroll"; }
    void Add(RectTransform& item) { _items.push_back(&item); }
    // Call this after the last Add, since the range comes from the number of items. Ten items of
    // 60 in a view of 300 can move by 300; items that all fit give 0, and the list then declines
    // drags and the wheel.
    void Setup(float itemHeight, float viewHeight) {
        _itemHeight = itemHeight;
        _maxOffset = std::max(itemHeight * static_cast<float>(_items.size()) - viewHeight, 0.0f);
    }
    // The offset is how far the items have moved up. With items of 60 and an offset of 120, item 2
    // lands at 0, the top of the list.
    void ScrollTo(float offset) {
        _offset = std::clamp(offset, 0.0f, _maxOffset);
        for (std::size_t i = 0; i < _items.size(); ++i)
            _items[i]->SetAnchoredPosition(Vector2(0.0f, _offset - _itemHeight * static_cast<float>(i)));
    }
    void OnDrag(const PointerEvent& event) override { ScrollTo(_offset + event.delta.y); }
    void OnScroll(Vector2 lines) override { ScrollTo(_offset - lines.y * _itemHeight); }
    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return _maxOffset > 0.0f; }
    bool HandlesScroll() const override { return _maxOffset > 0.0f; }

private:
    std::vector<RectTransform*> _items;
    float _itemHeight = 0.0f;
    float _offset = 0.0f;
    float _maxOffset = 0.0f;
};

// Ties the list and the blocker to their dropdown both ways: either may go first (a scene unload takes the
// canvas's children in its own order).
class DropdownPart final : public Component {
public:
    explicit DropdownPart(Dropdown& owner) : _owner(&owner) {}
    ~DropdownPart() override {
        if (_owner) _owner->PartGone(Object());
    }
    std::string_view TypeName() const override { return "DropdownPart"; }
    // Hide calls this before it destroys the node, so that the destructor does not call back into
    // a dropdown that may itself be gone by then.
    void Release() { _owner = nullptr; }

private:
    Dropdown* _owner;
};

Dropdown::~Dropdown() {
    // The list lives under the canvas, not under this node; it must not outlive its owner.
    if (_list || _blocker) Hide();
}

void Dropdown::PartGone(SceneObject& part) {
    if (_list == &part) _list = nullptr;
    if (_blocker == &part) _blocker = nullptr;
    if (!_list && !_blocker) {
        // Another dropdown may be the open one by now, so the entry is cleared only while it still
        // names this one.
        if (auto* tree = part.GetWorld().FindService<UiTree>(); tree && tree->OpenDropdown() == this)
            tree->SetOpenDropdown(nullptr);
    }
}

void Dropdown::VisitFields(FieldVisitor& visitor) {
    Selectable::VisitFields(visitor);
    visitor.Field("_options", _options);
    visitor.Field("_value", _value);
    visitor.Field("_captionText", _captionText);
    visitor.Field("_itemHeight", _itemHeight);
    visitor.Field("_itemFontSize", _itemFontSize);
    visitor.Field("_listSprite", _listSprite);
    visitor.Field("_itemSprite", _itemSprite);
}

// Brings a loaded value into the range of the options and fills the caption, without raising the
// event.
void Dropdown::Awake() {
    SetValueWithoutNotify(_value);
}

// An open list still shows the old texts and indices, so it is closed. The value is clamped to the
// new options without an event: value 5 with three options left becomes 2.
void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    if (IsExpanded()) Hide();
    SetValueWithoutNotify(_value);
}

void Dropdown::SetValue(int value) {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the value is 0 then.
    const int clamped = _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
    const bool changed = clamped != _value;
    _value = clamped;
    // The caption is refreshed before the event, so listeners find the value and its text already
    // in step.
    RefreshCaption();
    if (changed) ValueChangedEvent.Raise(_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    if (!_captionText) return;
    // Without options the value 0 is itself out of range, and the caption is emptied.
    _captionText->SetText(_value >= 0 && _value < static_cast<int>(_options.size()) ? _options[_value] : "");
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled()) return;
    Canvas* canvas = RectTransform::RootCanvasOf(Object());
    auto* ownRect = Object().GetComponent<RectTransform>();
    if (!canvas || !ownRect) {
        Log::Error(
            fmt::format("Dropdown '{}' is not on a canvas node; its list cannot open", Object().Path()));
        return;
    }
    World& world = GetWorld();
    UiTree& tree = world.Service<UiTree>();
    tree.SetOpenDropdown(this);
    SceneObject& root = canvas->Object();

    // The blocker is created before the list, so that the list lies over it and its items get
    // their clicks.
    _blocker = &world.CreateObject(fmt::format("{} Blocker", Object().Name()), &root);
    AddRect(*_blocker, Vector2(0.0f), Vector2(1.0f), Vector2(0.5f), Vector2(0.0f)).SetLayer(UiLayer::Popup);
    _blocker->AddComponent<DropdownPart>(*this);
    // Invisible, but an image is a raycast target by default, so it still takes the clicks beside
    // the list.
    _blocker->AddComponent<Image>().SetColor(Vector4(0.0f));
    _blocker->AddComponent<Button>().ClickEvent.Add([this] { Hide(); });

    const UiRect own = ownRect->Layout();
    const UiRect area = canvas->Rect();
    const float full = _itemHeight * static_cast<float>(_options.size());
    const ListPlacement place = PlaceList(own, area, full);
    _list = &world.CreateObject(fmt::format("{} List", Object().Name()), &root);
    // Anchored at the canvas's lower left corner, which is (0, 0), so the dropdown's edges serve
    // directly as the position. A list below hangs by its top left corner from the dropdown's
    // lower edge; a list above stands with its bottom left corner on the upper edge.
    RectTransform& listRect =
        AddRect(*_list, Vector2(0.0f), Vector2(0.0f), Vector2(0.0f, place.below ? 1.0f : 0.0f),
                Vector2(own.Size().x, place.height));
    listRect.SetLayer(UiLayer::Popup);
    listRect.SetAnchoredPosition(Vector2(own.min.x, place.below ? own.min.y : own.max.y));
    _list->AddComponent<DropdownPart>(*this);
    auto& background = _list->AddComponent<Image>();
    // The colour tints the sprite, so white leaves the sprite as it is.
    background.SetColor(_listSprite.empty() ? kListColor : Vector4(1.0f));
    background.SetSprite(_listSprite);
    background.SetType(ImageType::Sliced);
    // A list longer than the room it has scrolls inside it.
    _list->AddComponent<RectMask>();
    auto& scroll = _list->AddComponent<DropdownListScroll>();
    for (std::size_t i = 0; i < _options.size(); ++i) {
        SceneObject& item = world.CreateObject(fmt::format("Item {}", i), _list);
        RectTransform& itemRect = AddRect(item, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(0.5f, 1.0f),
                                          Vector2(0.0f, _itemHeight));
        itemRect.SetAnchoredPosition(Vector2(0.0f, -_itemHeight * static_cast<float>(i)));
        auto& face = item.AddComponent<Image>();
        // With a sprite the chosen item keeps it and the others are dimmed.
        face.SetColor(!_itemSprite.empty() ? (static_cast<int>(i) == _value ? Vector4(1.0f) : kDimmed)
                      : static_cast<int>(i) == _value ? kChosenColor
                                                      : kItemColor);
        face.SetSprite(_itemSprite);
        face.SetType(ImageType::Sliced);
        // Captured by value, so that each button keeps its own item's index after the loop has
        // moved on.
        const int index = static_cast<int>(i);
        item.AddComponent<Button>().ClickEvent.Add([this, index] { Choose(index); });
        SceneObject& label = world.CreateObject("Label", &item);
        AddRect(label, Vector2(0.0f), Vector2(1.0f), Vector2(0.5f), Vector2(-40.0f, 0.0f));
        auto& text = label.AddComponent<TextLabel>();
        text.SetText(_options[i]);
        text.SetFontSize(_itemFontSize);
        text.SetAlignment(TextAlignment::MiddleLeft);
        scroll.Add(itemRect);
    }
    // Setup has to come before ScrollTo, which clamps to the range it works out. With ten options
    // of 60, a view of 300 and value 5, the offset is 300 - 120 = 180, which leaves 120 free above
    // and below the chosen item.
    scroll.Setup(_itemHeight, place.height);
    // The chosen option is in view when the list opens.
    scroll.ScrollTo(_itemHeight * static_cast<float>(_value) - (place.height - _itemHeight) * 0.5f);
}

// For a dropdown from y 300 to 360 on a canvas 1080 high, there is 300 below and 720 above. A
// height of 200 opens below and 600 opens above; 900 fits neither side, so it opens above, cut to
// 720. Equal room on both sides favours below.
ListPlacement PlaceList(const UiRect& own, const UiRect& area, float height) {
    // A dropdown that reaches past the canvas edge has no room on that side, rather than a
    // negative height.
    const float roomBelow = std::max(own.min.y - area.min.y, 0.0f);
    const float roomAbove = std::max(area.max.y - own.max.y, 0.0f);
    ListPlacement place;
    if (height <= roomBelow) {
        place.height = height;
    } else if (height <= roomAbove) {
        place.below = false;
        place.height = height;
    } else {
        place.below = roomBelow >= roomAbove;
        place.height = place.below ? roomBelow : roomAbove;
    }
    return place;
}

// The members are cleared before the nodes are destroyed, so the dropdown already counts as closed
// during the teardown, and a second call finds nothing to do.
void Dropdown::Hide() {
    SceneObject* list = _list;
    SceneObject* blocker = _blocker;
    _list = nullptr;
    _blocker = nullptr;
    for (SceneObject* part : {list, blocker}) {
        if (!part) continue;
        if (auto* link = part->GetComponent<DropdownPart>()) link->Release();
        part->GetWorld().Destroy(part);
    }
    if (list || blocker) {
        if (auto* tree = (list ? list : blocker)->GetWorld().FindService<UiTree>();
            tree && tree->OpenDropdown() == this)
            tree->SetOpenDropdown(nullptr);
    }
}

// The list closes first, so that listeners of the value event find the dropdown closed and may
// open it again or replace its options.
void Dropdown::Choose(int index) {
    Hide();
    SetValue(index);
}

// The list hangs under the canvas, so switching off this node would not take it away by itself.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace eng
