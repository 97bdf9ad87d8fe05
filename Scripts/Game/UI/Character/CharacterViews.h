/*
 * Declares the rows, lists and popup of the character window's attribute and skill tabs. Each list
 * widget owns the flow for its rows: Init wires them, Prepare binds them to data, and the rows
 * report back through two callbacks, one for selection and one for changed points. The pointers to
 * scene parts come through VisitFields and may be null, while the systems and bound data arrive
 * later by Init and Prepare. Attributes and skills are held as const pointers and changed only
 * through PlayerLevelingSystem.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Game/PlayerLeveling/Attributes/AttributeType.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class Localization;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class GameButton;
class PlayerAttribute;
class PlayerLevelingSystem;
class PlayerSkill;

// One attribute: its level with a plus and a minus. The minus goes back only to the level the window opened
// with (to the minimum while the character is being created).
class AttributeView : public eng::Component {
    ENG_COMPONENT("AttributeView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _nameText = nullptr;
    eng::TextLabel* _levelValueText = nullptr;
    eng::SceneObject* _selectedBackground = nullptr;
    eng::Button* _mainButton = nullptr;
    eng::Button* _increaseButton = nullptr;
    eng::Button* _decreaseButton = nullptr;
    eng::SceneObject* _characterCreationHighlight = nullptr;
    AudioSystem* _audioSystem = nullptr;
    eng::Localization* _localization = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    // Called for a plain selection and after each plus or minus, with the attribute bound at that
    // moment.
    std::function<void(const PlayerAttribute&)> _onClickAction;
    // Called only after a plus or minus, once the leveling system has been told.
    std::function<void()> _onPointsChangedAction;
    // Not owned, and null until SetAttribute. Its address is also how AttributesWidget finds the
    // selected row.
    const PlayerAttribute* _attribute = nullptr;
    // Floor for the minus button; rewritten only by a SetAttribute call with openingWindow true.
    int _originAttributeLevel = 1;
    bool _isCharacterCreation = false;
    bool _isUpgradingAvailable = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game* game, PlayerLevelingSystem& levelingSystem, std::function<void(const PlayerAttribute&)> onClick,
              std::function<void()> onPointsChanged);
    // Needs an earlier Init for the level and button states to be filled, since Refresh returns
    // early without the leveling system.
    void SetAttribute(const PlayerAttribute& attribute, bool isCharacterCreation, bool isUpgradingAvailable,
                      bool openingWindow);
    // Safe to repeat: it only reads the model and never moves the origin level.
    void Refresh();
    void SetSelected(bool isSelected);
    const PlayerAttribute* Attribute() const { return _attribute; }
    int OriginLevel() const { return _originAttributeLevel; }
    eng::Button* IncreaseButton() const { return _increaseButton; }
    eng::Button* DecreaseButton() const { return _decreaseButton; }

private:
    void Increase();
    void Decrease();
};

// The selected attribute's name and the parameters and skills it raises.
class AttributeDescriptionWidget : public eng::Component {
    ENG_COMPONENT("AttributeDescriptionWidget")
    eng::Image* _attributeIcon = nullptr;
    eng::TextLabel* _attributeName = nullptr;
    eng::TextLabel* _parametersInfluenceCaption = nullptr;
    eng::TextLabel* _skillsInfluenceCaption = nullptr;
    // Put before each parameter and skill name to set it in under its caption; content can replace
    // it through VisitFields.
    std::string _indentString = "    ";
    // A fixed pool: Show hides the labels it does not need and creates none, so its size caps the
    // names on screen.
    std::vector<eng::TextLabel*> _parameterNames;
    std::vector<eng::TextLabel*> _skillNames;
    eng::Localization* _localization = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(PlayerLevelingSystem& levelingSystem);
    void Show(const PlayerAttribute& attribute);
};

// The attributes tab: a counter of free points, a row for each attribute and the description of
// the selected one.
class AttributesWidget : public eng::Component {
    ENG_COMPONENT("AttributesWidget")
    eng::SceneObject* _availablePointsRoot = nullptr;
    eng::TextLabel* _availablePoints = nullptr;
    AttributeDescriptionWidget* _attributeDescriptionWidget = nullptr;
    // The order matters: the view at index i shows the attribute at index i. Null entries are
    // skipped.
    std::vector<AttributeView*> _attributeViews;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    // Points into the leveling system's list, which must outlive it.
    const PlayerAttribute* _activeAttribute = nullptr;
    bool _isCharacterCreation = false;
    bool _isUpgradingAvailable = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game* game, PlayerLevelingSystem& levelingSystem);
    // Call after Init and each time the tab is to be filled anew; the selection returns to the
    // first attribute.
    void Prepare(bool isCharacterCreation, bool isUpgradingAvailable, bool openingWindow);
    void Select(const PlayerAttribute& attribute);
    void OnPointsChanged();
    const std::vector<AttributeView*>& Views() const { return _attributeViews; }
};

// One skill row with its level, a plus and a minus. It works like AttributeView, but shows its
// buttons only while there are points to spend or the level differs from the one at opening.
class SkillView : public eng::Component {
    ENG_COMPONENT("SkillView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _nameText = nullptr;
    eng::TextLabel* _levelValueText = nullptr;
    eng::SceneObject* _selectedBackground = nullptr;
    eng::Button* _mainButton = nullptr;
    eng::Button* _increaseButton = nullptr;
    eng::Button* _decreaseButton = nullptr;
    AudioSystem* _audioSystem = nullptr;
    eng::Localization* _localization = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    std::function<void(const PlayerSkill&)> _onClickAction;
    std::function<void()> _onPointsChangedAction;
    const PlayerSkill* _skill = nullptr;
    // The skill's own level when the window opened, below which the minus will not go.
    int _originSkillLevel = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game* game, PlayerLevelingSystem& levelingSystem, std::function<void(const PlayerSkill&)> onClick,
              std::function<void()> onPointsChanged);
    void SetSkill(const PlayerSkill& skill, bool openingWindow);
    void Refresh();
    void SetSelected(bool isSelected);
    // Null until the first SetSkill; a hidden spare row may still return the skill it held before.
    const PlayerSkill* Skill() const { return _skill; }
    eng::Button* IncreaseButton() const { return _increaseButton; }
    eng::Button* DecreaseButton() const { return _decreaseButton; }
};

// The skills tab: the counter, the rows and, on the widget itself, the icon, name and description
// of the selected skill.
class SkillsWidget : public eng::Component {
    ENG_COMPONENT("SkillsWidget")
    eng::SceneObject* _availablePointsRoot = nullptr;
    eng::TextLabel* _availablePoints = nullptr;
    eng::Image* _skillIcon = nullptr;
    eng::TextLabel* _skillName = nullptr;
    eng::TextLabel* _skillDescription = nullptr;
    // Paired with the leveling system's skills by index, so reordering the views reorders the rows
    // on screen.
    std::vector<SkillView*> _skillViews;
    eng::Localization* _localization = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    const PlayerSkill* _activeSkill = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game* game, PlayerLevelingSystem& levelingSystem);
    void Prepare(bool openingWindow);
    void Select(const PlayerSkill& skill);
    void OnPointsChanged();
    const std::vector<SkillView*>& Views() const { return _skillViews; }
};

// The abilities tab has no content yet.
class AbilitiesWidgets : public eng::Component {
    ENG_COMPONENT("AbilitiesWidgets")
};

// Asks before a level reset, which costs keys.
class ResettingLevelsConformationPopup : public eng::Component {
    ENG_COMPONENT("ResettingLevelsConformationPopup")
    eng::Button* _closeButton = nullptr;
    // A second way to cancel: it hides the popup just like the close button.
    eng::Button* _missClickButton = nullptr;
    eng::TextLabel* _price = nullptr;
    // A GameButton and not a plain Button, because the confirmation listens to its onDown event.
    GameButton* _resettingLevelsButton = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    std::function<void()> _closeCharacterWindowAction;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(PlayerLevelingSystem& levelingSystem, std::function<void()> closeCharacterWindowAction);
    void Show();
    void Hide();
    bool IsShowing() const;
    // Does nothing if Init has not run or the leveling system refuses the reset.
    void Confirm();
};

}  // namespace game
