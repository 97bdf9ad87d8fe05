/*
 * Fills the attribute and skill tabs of the character window and runs the popup that confirms a
 * level reset. A list widget hands its callbacks to its row views in Init; Prepare then binds the
 * rows by index to the leveling system's attributes or skills and selects the first. A plus or
 * minus press changes points in PlayerLevelingSystem, selects that row through one callback and
 * refreshes the counter and rows through the other. Rows keep pointers into the system's lists,
 * and an origin level taken at opening limits the minus. Init must come before Prepare, which uses
 * the system pointer unchecked.
 */
#include "Scripts/Game/UI/Character/CharacterViews.h"

#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/PlayerLeveling/Attributes/PlayerAttribute.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerParameterData.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/PlayerLeveling/Skills/PlayerSkill.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

void SetText(eng::TextLabel* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Before Init has stored the localization service, the key itself is returned as the text.
std::string Translate(eng::Localization* localization, const std::string& term) {
    return localization ? localization->Translate(term) : term;
}

// Gives null for a null component, so Object() is not called through a null pointer.
eng::SceneObject* ObjectOf(eng::Component* component) {
    return component ? &component->Object() : nullptr;
}

// The audio pointer is null when Init got no Game; the press then works without a sound.
void PlayClick(AudioSystem* audio) {
    if (audio) audio->PlayClickSound();
}

}  // namespace

// Hands over only the references to scene parts and buttons; systems, callbacks, the bound
// attribute and the flags are set at run time by Init and SetAttribute.
void AttributeView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_nameText", _nameText);
    visitor.Field("_levelValueText", _levelValueText);
    visitor.Field("_selectedBackground", _selectedBackground);
    visitor.Field("_mainButton", _mainButton);
    visitor.Field("_increaseButton", _increaseButton);
    visitor.Field("_decreaseButton", _decreaseButton);
    visitor.Field("_characterCreationHighlight", _characterCreationHighlight);
}

// Meant to run once for a view, since it adds click handlers each time. The handlers capture this
// and read _attribute at the moment of the click, so SetAttribute can bind another attribute
// without wiring the buttons again.
void AttributeView::Init(Game* game, PlayerLevelingSystem& levelingSystem,
                         std::function<void(const PlayerAttribute&)> onClick, std::function<void()> onPointsChanged) {
    _audioSystem = game ? game->GetAudioSystem() : nullptr;
    _localization = &GetWorld().Service<eng::Localization>();
    _playerLevelingSystem = &levelingSystem;
    _onClickAction = std::move(onClick);
    _onPointsChangedAction = std::move(onPointsChanged);
    // The main button only selects. It reports no change of points, so the other rows are not
    // refreshed.
    if (_mainButton)
        _mainButton->ClickEvent.Add([this] {
            if (_attribute && _onClickAction) _onClickAction(*_attribute);
            PlayClick(_audioSystem);
        });
    if (_increaseButton) _increaseButton->ClickEvent.Add([this] { Increase(); });
    if (_decreaseButton) _decreaseButton->ClickEvent.Add([this] { Decrease(); });
}

// Binds the row to an attribute by address, so the attribute must stay in place for as long as the
// row shows it.
void AttributeView::SetAttribute(const PlayerAttribute& attribute, bool isCharacterCreation,
                                 bool isUpgradingAvailable, bool openingWindow) {
    _attribute = &attribute;
    _isCharacterCreation = isCharacterCreation;
    _isUpgradingAvailable = isUpgradingAvailable;
    // The origin moves only when the window opens. Opened at level 4 and raised to 6, a later call
    // with openingWindow false keeps 4, so both points can still be taken back. In character
    // creation the origin is the minimum, whatever the current level.
    if (openingWindow) _originAttributeLevel = isCharacterCreation ? PlayerAttributeData::MinLevel : attribute.Level();
    if (const PlayerAttributeData* data = attribute.Data()) {
        SetText(_nameText, Translate(_localization, data->LocalizationNameKey()));
        if (_icon) _icon->SetSprite(data->Icon());
    }
    // Refresh reads the origin and both flags, so it has to come after they are set.
    Refresh();
    // A newly bound row starts unselected; AttributesWidget::Select marks the chosen one
    // afterwards.
    SetSelected(false);
}

// Reads everything again from the leveling system, so it can be called after a change made through
// another row. It does nothing until both Init and SetAttribute have run.
void AttributeView::Refresh() {
    if (!_attribute || !_playerLevelingSystem) return;
    const int level = _attribute->Level();
    SetText(_levelValueText, std::to_string(level));
    // Spending the last point on one attribute greys out the plus of each row, which is why the
    // widget refreshes all its rows and not just the pressed one.
    const bool canIncrease = _playerLevelingSystem->AvailableAttributePoints() > 0 && _attribute->CanUpgrade();
    // With an origin of 3, level 5 enables the minus and level 3 disables it.
    const bool canDecrease = level > _originAttributeLevel && level > PlayerAttributeData::MinLevel;
    if (_increaseButton) _increaseButton->SetInteractable(canIncrease);
    if (_decreaseButton) _decreaseButton->SetInteractable(canDecrease);
    // Two separate states: the flag decides whether the buttons are seen at all, the checks above
    // whether a visible one can be pressed.
    SafeSetActive(ObjectOf(_increaseButton), _isUpgradingAvailable);
    SafeSetActive(ObjectOf(_decreaseButton), _isUpgradingAvailable);
    SafeSetActive(_characterCreationHighlight, _isCharacterCreation && canIncrease);
}

void AttributeView::SetSelected(bool isSelected) {
    SafeSetActive(_selectedBackground, isSelected);
}

// The leveling system is used unchecked because this runs from a handler that Init adds after
// storing the system.
void AttributeView::Increase() {
    if (!_attribute || !_attribute->Data()) return;
    // The point is spent before the callbacks run, since they read the new level and the remaining
    // points.
    _playerLevelingSystem->SpendAttributePoint(_attribute->Data()->Type());
    // Selects this row as well, so the description follows the attribute being changed.
    if (_onClickAction) _onClickAction(*_attribute);
    if (_onPointsChangedAction) _onPointsChangedAction();
    PlayClick(_audioSystem);
}

// Mirrors Increase with the origin as a floor: the point is returned first, then the row is
// selected and the rows refreshed.
void AttributeView::Decrease() {
    if (!_attribute || !_attribute->Data()) return;
    // The button is greyed out below the origin; a press that still arrives is refused here as well.
    if (_attribute->Level() <= _originAttributeLevel) return;
    _playerLevelingSystem->ReturnAttributePoint(_attribute->Data()->Type());
    if (_onClickAction) _onClickAction(*_attribute);
    if (_onPointsChangedAction) _onPointsChangedAction();
    PlayClick(_audioSystem);
}

void AttributeDescriptionWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_attributeIcon", _attributeIcon);
    visitor.Field("_attributeName", _attributeName);
    visitor.Field("_parametersInfluenceCaption", _parametersInfluenceCaption);
    visitor.Field("_skillsInfluenceCaption", _skillsInfluenceCaption);
    visitor.Field("_indentString", _indentString);
    visitor.Field("_parameterNames", _parameterNames);
    visitor.Field("_skillNames", _skillNames);
}

// Has to run before Show if names are to be translated; until then Show puts the raw keys on the
// labels.
void AttributeDescriptionWidget::Init(PlayerLevelingSystem& levelingSystem) {
    _playerLevelingSystem = &levelingSystem;
    _localization = &GetWorld().Service<eng::Localization>();
}

// Collects the names of what the attribute influences, then lays each list out over a fixed set of
// labels. An attribute without data leaves the widget as it was.
void AttributeDescriptionWidget::Show(const PlayerAttribute& attribute) {
    const PlayerAttributeData* data = attribute.Data();
    if (!data) return;
    if (_attributeIcon) _attributeIcon->SetSprite(data->Icon());
    SetText(_attributeName, Translate(_localization, data->LocalizationNameKey()));
    // Influences with no parameter are dropped here, before the labels are counted, so the list
    // has no gaps: three influences with an empty second one fill labels 0 and 1.
    std::vector<std::string> parameters;
    for (const auto& influence : data->ParameterInfluences())
        if (influence.Parameter()) parameters.push_back(Translate(_localization, influence.Parameter()->LocalizationNameKey()));
    std::vector<std::string> skills;
    for (const auto& influence : data->SkillsInfluences())
        if (influence.Skill()) skills.push_back(Translate(_localization, influence.Skill()->LocalizationNameKey()));
    // Shared by both lists; the last argument only names the list in the error message.
    auto fill = [this](std::vector<eng::TextLabel*>& labels, const std::vector<std::string>& names,
                       eng::TextLabel* caption, const char* what) {
        // An empty list hides its caption too, so no heading stands over nothing.
        SafeSetActive(ObjectOf(caption), !names.empty());
        // Too few labels is logged and not fatal: with 2 labels and 3 names the first two are
        // shown and the third is left out.
        if (labels.size() < names.size())
            eng::Log::Error(fmt::format("Not enough {} name views. Views count: {}. Required count: {}", what,
                                        labels.size(), names.size()));
        // Runs over the labels and not the names, so that labels left from a longer list are
        // hidden: after 3 names, a list of 1 switches off labels 1 and 2.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SafeSetActive(ObjectOf(labels[i]), i < names.size());
            if (i < names.size()) SetText(labels[i], _indentString + names[i]);
        }
    };
    fill(_parameterNames, parameters, _parametersInfluenceCaption, "parameter");
    fill(_skillNames, skills, _skillsInfluenceCaption, "skill");
}

void AttributesWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_availablePointsRoot", _availablePointsRoot);
    visitor.Field("_availablePoints", _availablePoints);
    visitor.Field("_attributeDescriptionWidget", _attributeDescriptionWidget);
    visitor.Field("_attributeViews", _attributeViews);
}

// Gives each row two callbacks into this widget. They capture this, so the rows must not raise
// clicks after the widget is gone.
void AttributesWidget::Init(Game* game, PlayerLevelingSystem& levelingSystem) {
    _playerLevelingSystem = &levelingSystem;
    if (_attributeDescriptionWidget) _attributeDescriptionWidget->Init(levelingSystem);
    for (AttributeView* view : _attributeViews)
        if (view)
            view->Init(game, levelingSystem, [this](const PlayerAttribute& attribute) { Select(attribute); },
                       [this] { OnPointsChanged(); });
}

// Refills the whole tab. Pass openingWindow as true only for a real opening, because it resets the
// level down to which each row's minus can go.
void AttributesWidget::Prepare(bool isCharacterCreation, bool isUpgradingAvailable, bool openingWindow) {
    _isCharacterCreation = isCharacterCreation;
    _isUpgradingAvailable = isUpgradingAvailable;
    SetText(_availablePoints, std::to_string(_playerLevelingSystem->AvailableAttributePoints()));
    const auto& attributes = _playerLevelingSystem->Attributes();
    // Rows and attributes are paired by index. A mismatch is logged and the common part is shown:
    // with 6 views and 5 attributes the sixth view is hidden, with 4 views the fifth attribute
    // gets no row.
    if (_attributeViews.size() != attributes.size())
        eng::Log::Error(fmt::format("Not enough attribute views. Views count: {}. Attributes count: {}",
                                    _attributeViews.size(), attributes.size()));
    for (std::size_t i = 0; i < _attributeViews.size(); ++i) {
        if (!_attributeViews[i]) continue;
        // Spare rows are switched off before Select runs, which skips inactive ones.
        SafeSetActive(&_attributeViews[i]->Object(), i < attributes.size());
        if (i < attributes.size())
            _attributeViews[i]->SetAttribute(attributes[i], isCharacterCreation, isUpgradingAvailable, openingWindow);
    }
    // Comes after the loop, because SetAttribute clears the selection of the row it binds.
    if (!attributes.empty()) Select(attributes.front());
    // Depends on the flag and not on the count, so a counter of 0 stays visible while upgrading is
    // available.
    SafeSetActive(_availablePointsRoot, isUpgradingAvailable);
}

// Reached from Prepare and from a row's callback, both for the main button and for plus and minus.
void AttributesWidget::Select(const PlayerAttribute& attribute) {
    _activeAttribute = &attribute;
    // Rows are matched by the attribute's address, not its type or level, so the reference must be
    // the same element that SetAttribute was given.
    for (AttributeView* view : _attributeViews)
        if (view && view->Object().ActiveSelf()) view->SetSelected(view->Attribute() == &attribute);
    if (_attributeDescriptionWidget) _attributeDescriptionWidget->Show(attribute);
}

// Runs after a row has spent or returned a point. Only numbers and button states are renewed;
// bindings, origins and the selection stay.
void AttributesWidget::OnPointsChanged() {
    SetText(_availablePoints, std::to_string(_playerLevelingSystem->AvailableAttributePoints()));
    for (AttributeView* view : _attributeViews)
        if (view) view->Refresh();
}

void SkillView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_nameText", _nameText);
    visitor.Field("_levelValueText", _levelValueText);
    visitor.Field("_selectedBackground", _selectedBackground);
    visitor.Field("_mainButton", _mainButton);
    visitor.Field("_increaseButton", _increaseButton);
    visitor.Field("_decreaseButton", _decreaseButton);
}

// Same wiring as in AttributeView, with plus and minus sharing one handler. Meant to run once for
// a view, since it adds click handlers each time.
void SkillView::Init(Game* game, PlayerLevelingSystem& levelingSystem, std::function<void(const PlayerSkill&)> onClick,
                     std::function<void()> onPointsChanged) {
    _audioSystem = game ? game->GetAudioSystem() : nullptr;
    _localization = &GetWorld().Service<eng::Localization>();
    _playerLevelingSystem = &levelingSystem;
    _onClickAction = std::move(onClick);
    _onPointsChangedAction = std::move(onPointsChanged);
    // Holds nothing but this, so the copies kept by the two buttons work on the same view and see
    // its current skill and origin.
    auto act = [this](bool spend) {
        if (!_skill || !_skill->Data()) return;
        if (spend) {
            _playerLevelingSystem->SpendSkillPoint(*_skill->Data());
        } else {
            // Checked again at the press, whatever state the button shows: at the origin nothing
            // is returned, and neither the callbacks nor the sound follow.
            if (_skill->SelfLevel() <= _originSkillLevel) return;
            _playerLevelingSystem->ReturnSkillPoint(*_skill->Data());
        }
        // The points have changed by now, so the selection and the refresh of the rows read the
        // new values.
        if (_onClickAction) _onClickAction(*_skill);
        if (_onPointsChangedAction) _onPointsChangedAction();
        PlayClick(_audioSystem);
    };
    if (_mainButton)
        _mainButton->ClickEvent.Add([this] {
            if (_skill && _onClickAction) _onClickAction(*_skill);
            PlayClick(_audioSystem);
        });
    if (_increaseButton) _increaseButton->ClickEvent.Add([act] { act(true); });
    if (_decreaseButton) _decreaseButton->ClickEvent.Add([act] { act(false); });
}

// Keeps the skill's address, which SkillsWidget::Select later compares, so the skill must stay in
// place while it is bound.
void SkillView::SetSkill(const PlayerSkill& skill, bool openingWindow) {
    _skill = &skill;
    // Self level and not Level(), because the points spent and returned here are measured by it.
    if (openingWindow) _originSkillLevel = skill.SelfLevel();
    if (const PlayerSkillData* data = skill.Data()) {
        SetText(_nameText, Translate(_localization, data->LocalizationNameKey()));
        if (_icon) _icon->SetSprite(data->Icon());
    }
    Refresh();
    SetSelected(false);
}

// The text shows Level() out of the maximum, while the minus and the visibility go by SelfLevel(),
// so the shown number alone does not tell whether a point can be returned.
void SkillView::Refresh() {
    if (!_skill || !_playerLevelingSystem) return;
    SetText(_levelValueText, fmt::format("{}/{}", _skill->Level(), PlayerSkillData::MaxLevel));
    const int points = _playerLevelingSystem->AvailableSkillPoints();
    if (_increaseButton) _increaseButton->SetInteractable(points > 0 && _skill->CanUpgrade());
    if (_decreaseButton)
        _decreaseButton->SetInteractable(_skill->SelfLevel() > _originSkillLevel &&
                                         _skill->SelfLevel() > PlayerSkillData::MinLevel);
    // Keeps the buttons while there is something to undo. Opened at self level 2 and raised to 3
    // with the last point, the row has 0 points left but 3 differs from 2, so the minus stays
    // reachable.
    const bool visible = _skill->SelfLevel() != _originSkillLevel || points > 0;
    SafeSetActive(ObjectOf(_increaseButton), visible);
    SafeSetActive(ObjectOf(_decreaseButton), visible);
}

void SkillView::SetSelected(bool isSelected) {
    SafeSetActive(_selectedBackground, isSelected);
}

void SkillsWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_availablePointsRoot", _availablePointsRoot);
    visitor.Field("_availablePoints", _availablePoints);
    visitor.Field("_skillIcon", _skillIcon);
    visitor.Field("_skillName", _skillName);
    visitor.Field("_skillDescription", _skillDescription);
    visitor.Field("_skillViews", _skillViews);
}

// Rows call back into Select and OnPointsChanged, as in AttributesWidget; the skill details are
// shown by this widget itself, so it needs the localization too.
void SkillsWidget::Init(Game* game, PlayerLevelingSystem& levelingSystem) {
    _playerLevelingSystem = &levelingSystem;
    _localization = &GetWorld().Service<eng::Localization>();
    for (SkillView* view : _skillViews)
        if (view)
            view->Init(game, levelingSystem, [this](const PlayerSkill& skill) { Select(skill); },
                       [this] { OnPointsChanged(); });
}

// Binds skills to rows by index, hiding spare rows and logging a mismatch in count. With
// openingWindow false the rows keep their origins, so points spent since the opening can still be
// returned.
void SkillsWidget::Prepare(bool openingWindow) {
    SetText(_availablePoints, std::to_string(_playerLevelingSystem->AvailableSkillPoints()));
    const auto& skills = _playerLevelingSystem->Skills();
    if (_skillViews.size() != skills.size())
        eng::Log::Error(fmt::format("Not enough skill views. Views count: {}. Skills count: {}", _skillViews.size(),
                                    skills.size()));
    for (std::size_t i = 0; i < _skillViews.size(); ++i) {
        if (!_skillViews[i]) continue;
        SafeSetActive(&_skillViews[i]->Object(), i < skills.size());
        if (i < skills.size()) _skillViews[i]->SetSkill(skills[i], openingWindow);
    }
    // Must follow the loop, since SetSkill leaves each row unselected.
    if (!skills.empty()) Select(skills.front());
    SafeSetActive(_availablePointsRoot, _playerLevelingSystem->AvailableSkillPoints() > 0);
}

// Marks the row holding this very skill object and shows its details. Hidden rows are skipped, as
// they may still hold an earlier skill.
void SkillsWidget::Select(const PlayerSkill& skill) {
    _activeSkill = &skill;
    for (SkillView* view : _skillViews)
        if (view && view->Object().ActiveSelf()) view->SetSelected(view->Skill() == &skill);
    // For a skill without data the icon and texts keep what they showed before.
    if (const PlayerSkillData* data = skill.Data()) {
        if (_skillIcon) _skillIcon->SetSprite(data->Icon());
        SetText(_skillName, Translate(_localization, data->LocalizationNameKey()));
        SetText(_skillDescription, Translate(_localization, data->LocalizationDescriptionKey()));
    }
}

void SkillsWidget::OnPointsChanged() {
    SetText(_availablePoints, std::to_string(_playerLevelingSystem->AvailableSkillPoints()));
    // Unlike the attribute counter, this one goes away with the last point and comes back when a
    // point is returned.
    SafeSetActive(_availablePointsRoot, _playerLevelingSystem->AvailableSkillPoints() > 0);
    for (SkillView* view : _skillViews)
        if (view) view->Refresh();
}

void ResettingLevelsConformationPopup::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_closeButton", _closeButton);
    visitor.Field("_missClickButton", _missClickButton);
    visitor.Field("_price", _price);
    visitor.Field("_resettingLevelsButton", _resettingLevelsButton);
}

// The callback closes the window that opened the popup; it is kept for Confirm and may be empty.
void ResettingLevelsConformationPopup::Init(PlayerLevelingSystem& levelingSystem,
                                            std::function<void()> closeCharacterWindowAction) {
    _playerLevelingSystem = &levelingSystem;
    _closeCharacterWindowAction = std::move(closeCharacterWindowAction);
    if (_closeButton) _closeButton->ClickEvent.Add([this] { Hide(); });
    if (_missClickButton) _missClickButton->ClickEvent.Add([this] { Hide(); });
    // Bound to onDown and not to ClickEvent, so the reset is confirmed as the finger goes down,
    // without waiting for the release.
    if (_resettingLevelsButton) _resettingLevelsButton->onDown.Add([this] { Confirm(); });
}

// The price is read at each showing, so the label follows the current value.
void ResettingLevelsConformationPopup::Show() {
    SafeSetActive(&Object(), true);
    SetText(_price, std::to_string(PlayerLevelingSystem::GetResettingLevelsPrice()));
}

void ResettingLevelsConformationPopup::Hide() {
    SafeSetActive(&Object(), false);
}

bool ResettingLevelsConformationPopup::IsShowing() const {
    return Object().ActiveSelf();
}

// The popup and the window close only when the leveling system accepts the start. On a refusal
// both stay open and the player can press again or cancel.
void ResettingLevelsConformationPopup::Confirm() {
    if (!_playerLevelingSystem || !_playerLevelingSystem->TryStartResettingLevels()) return;
    Hide();
    if (_closeCharacterWindowAction) _closeCharacterWindowAction();
}

}  // namespace game
