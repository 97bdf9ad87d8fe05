#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class UpgradeRecipe;

// One entry of the upgrade list: the item to upgrade, its icon and name with level, selected or not.
class UpgradeRecipeView : public eng::Component {
    ENG_COMPONENT("UpgradeRecipeView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _nameText = nullptr;
    eng::SceneObject* _selectedBackground = nullptr;
    eng::Button* _button = nullptr;
    std::function<void(const UpgradeRecipe*)> _onClickAction;
    const UpgradeRecipe* _recipe = nullptr;
    AudioSystem* _audioSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const UpgradeRecipe* Recipe() const { return _recipe; }
    bool IsSelected() const;

    void Init(Game& game, std::function<void(const UpgradeRecipe*)> onClickAction);
    void Init(AudioSystem* audioSystem, std::function<void(const UpgradeRecipe*)> onClickAction);
    void SetRecipe(const UpgradeRecipe* recipe);
    void SetSelected(bool isSelected);
    void OnClicked();
};

}  // namespace game
