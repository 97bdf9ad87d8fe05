#pragma once

#include <functional>
#include <vector>

#include "Scripts/Game/Items/AmountItem.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class ItemDefinition;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class CraftRecipe;
class Game;

// An item icon with "held / needed", red while too few are held.
class IngredientItemView : public eng::Component {
    ENG_COMPONENT("IngredientItemView")

protected:
    eng::Image* _icon = nullptr;
    eng::TextLabel* _amount = nullptr;
    eng::Vector4 _enoughColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Vector4 _notEnoughColor{1.0f, 0.0f, 0.0f, 1.0f};

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    virtual void SetContent(const AmountItem& item, int haveAmount);
};

// An ingredient (or the output) of the selected recipe, with its name; a press shows the item's description.
class CraftIngredientView : public IngredientItemView {
    ENG_COMPONENT("CraftIngredientView")
    eng::TextLabel* _nameText = nullptr;
    eng::Button* _button = nullptr;
    AudioSystem* _audioSystem = nullptr;
    std::function<void(const eng::ItemDefinition*)> _onClickAction;
    AmountItem _item;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game, std::function<void(const eng::ItemDefinition*)> onClickAction);
    void Init(AudioSystem* audioSystem, std::function<void(const eng::ItemDefinition*)> onClickAction);
    void SetContent(const AmountItem& item, int haveAmount) override;
    const AmountItem& Item() const { return _item; }
    void OnButtonClicked();
};

// Fills the views in order with the items, each with what `held` answers for it (0 for an item the content
// lacks); the views past the items hide. A view list shorter than the items is the caller's to report.
void ShowIngredientViews(const std::vector<CraftIngredientView*>& views, const std::vector<AmountItem>& items,
                         const std::function<int(const eng::ItemDefinition&)>& held);

// One entry of the recipe list: the output's icon and name, selected or not.
class CraftRecipeView : public eng::Component {
    ENG_COMPONENT("CraftRecipeView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _nameText = nullptr;
    eng::SceneObject* _selectedBackground = nullptr;
    eng::Button* _button = nullptr;
    eng::SceneObject* _tutorialHighlighting = nullptr;
    AudioSystem* _audioSystem = nullptr;
    std::function<void(const CraftRecipe*)> _onClickAction;
    const CraftRecipe* _recipe = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const CraftRecipe* Recipe() const { return _recipe; }
    bool IsSelected() const;

    void Init(Game& game, std::function<void(const CraftRecipe*)> onClickAction);
    void Init(AudioSystem* audioSystem, std::function<void(const CraftRecipe*)> onClickAction);
    void SetRecipe(const CraftRecipe* recipe);
    void SetSelected(bool isSelected);
    eng::SceneObject* ShowTutorialHighlighting();
    void HideTutorialHighlighting(const eng::SceneObject* exceptObject);
    void OnClicked();
};

}  // namespace game
