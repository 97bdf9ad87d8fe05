#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button;
struct UiRect;
class SceneObject;
class TextLabel;

// Where a dropdown's list of `height` canvas units opens beside the dropdown's rectangle `own` inside the
// canvas `area`: below when it fits there, else above when it fits there, else on the side with more room,
// cut to that room (the list then scrolls).
struct ListPlacement {
    bool below = true;
    float height = 0.0f;
};
ListPlacement PlaceList(const UiRect& own, const UiRect& area, float height);

// A choice among texts. A click opens its list as a node "<name> List" under the root canvas, in the
// popup layer (above every window), inside the canvas, with one item per option ("Item 0", "Item 1", ... each
// a button with a TextLabel child "Label") over a "<name> Blocker" that covers the canvas: a click on an item
// chooses it, a click beside the list or Escape closes it unchanged. The caption label shows the chosen
// option.
class Dropdown : public Selectable {
    ENG_COMPONENT("Dropdown")
    std::vector<std::string> _options;
    int _value = 0;
    TextLabel* _captionText = nullptr;
    float _itemHeight = 60.0f;
    float _itemFontSize = 32.0f;
    // Sprites of the open list and of its items (sliced), or none for plain colours.
    std::string _listSprite;
    std::string _itemSprite;

public:
    ~Dropdown() override;
    void VisitFields(FieldVisitor& visitor) override;

    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    int Value() const { return _value; }
    // Clamped to the options; raises ValueChangedEvent when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    bool IsExpanded() const { return _list != nullptr; }
    void Show();
    void Hide();
    SceneObject* List() const { return _list; }

    void OnPointerClick(const PointerEvent& event) override;

    Event<int> ValueChangedEvent;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class UiTree;
    friend class DropdownPart;
    void PartGone(SceneObject& part);
    void RefreshCaption();
    void Choose(int index);

    SceneObject* _list = nullptr;
    SceneObject* _blocker = nullptr;
};

}  // namespace eng
