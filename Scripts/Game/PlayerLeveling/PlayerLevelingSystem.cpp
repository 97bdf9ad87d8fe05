/*
 * Runs the player's progress: experience turns into levels, levels into skill points, and spent
 * points into attribute and skill levels that feed the player's parameters. Init or InitStandalone
 * must come first, as they build the level lists from the database; loading then overwrites those
 * levels, and PostStartGame acts on the loaded flags. Level and experience live on the player,
 * while the points and the reset state live here. A paid reset drops the player to level 1 and
 * climbs back one level at a time, driven by the character window's closings. Routines only show
 * results or reopen the window; the numbers are settled before they start.
 */
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemPassiveEffectType.h"
#include "Scripts/Game/NewGame/NewGamePreparer.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "Scripts/Game/UI/Animations/UIAnimationsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/CharacterWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

// Only scene references and timing come from content; the player's progress goes through
// SaveToDictionary and LoadFromDictionary.
void PlayerLevelingSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_levelUpButtonNotification", _levelUpButtonNotification);
    visitor.Field("_endFlyingAnimationPoint", _endFlyingAnimationPoint);
    visitor.Field("_animationSequenceCooldown", _animationSequenceCooldown);
}

void PlayerLevelingSystem::Init(Game& game) {
    _game = &game;
    _player = game.GetPlayer();
    _database = _player ? _player->LevelingDatabase() : nullptr;
    _autoExperienceTimer = static_cast<float>(AutoExperienceCooldown);
    // A predicate put in place before Init is kept. The lambda holds a plain pointer, so the
    // boosters system must live as long as the predicate can be called.
    if (!IsExperienceBoosterActive)
        if (BoostersSystem* boosters = game.GetBoostersSystem())
            IsExperienceBoosterActive = [boosters] { return boosters->IsBoosterActive(BoosterType::ExperienceBooster); };
    BuildArrays();
    WindowsSystem* windows = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
    // Each closing of the window reaches the reset logic through this handler, which does nothing
    // unless a reset is running.
    if (CharacterWindow* window = windows ? windows->GetCharacterWindow() : nullptr)
        _characterWindowClosedHandle = window->ClosedEvent.Add([this](BaseWindow*) { OnCharacterWindowClosed(); });
}

void PlayerLevelingSystem::InitStandalone(Player& player, PlayerLevelingDatabase& database) {
    // Without a game, the steps that need the UI, analytics or gameplay activation are skipped by
    // their null checks.
    _game = nullptr;
    _player = &player;
    _database = &database;
    _autoExperienceTimer = static_cast<float>(AutoExperienceCooldown);
    BuildArrays();
}

// Rebuilds both lists from scratch, in table order. That order matters beyond this method, because
// saves store levels by position. Pointers handed out by FindAttribute and FindSkill do not
// survive a rebuild.
void PlayerLevelingSystem::BuildArrays() {
    _attributes.clear();
    _skills.clear();
    if (!_database) {
        eng::Log::Error("PlayerLevelingSystem. No leveling database: attributes and skills give nothing");
        return;
    }
    // Influences must point at their records before levels are worked out from them.
    _database->EnsureBound();
    for (const PlayerAttributeData& data : _database->Attributes().Attributes())
        _attributes.emplace_back(data, DefaultAttributeLevel);
    for (const PlayerSkillData& data : _database->Skills().Skills()) _skills.emplace_back(data, DefaultSkillLevel);
    if (_attributes.size() != static_cast<std::size_t>(AttributeTypeCount))
        eng::Log::Warning("Wrong attributes count");
}

// Puts points and levels back to a new character's, keeping the additional points: with 3
// additional attribute points the player gets 3 + 15 = 18 to spend. Only a skill's own level is
// set here; the share that comes from attributes needs RecalculateSkillLevels.
void PlayerLevelingSystem::ResetLevelsToDefaults() {
    _availableAttributePoints = _additionalAttributePoints + DefaultAvailableAttributePoints;
    _availableSkillPoints = _additionalSkillPoints + DefaultAvailableSkillPoints;
    for (PlayerAttribute& attribute : _attributes) attribute.SetLevel(DefaultAttributeLevel);
    for (PlayerSkill& skill : _skills) skill.SetSelfLevel(DefaultSkillLevel);
}

// Must follow loading, since the created flag decides whether the loaded levels stay or give way
// to the defaults. A reset that was under way when the game was saved goes on by opening the
// window again.
void PlayerLevelingSystem::PostStartGame() {
    if (!_isCharacterCreated) ResetLevelsToDefaults();
    RefreshLevelUpButtonNotification();
    if (_isResettingLevels) OpenCharacterWindowLater();
}

// Each call counts as one second, so the caller sets the pace: the 90th call after a restart of
// the timer brings the timer to zero and pays out.
void PlayerLevelingSystem::PerSecondProcess() {
    _autoExperienceTimer -= 1.0f;
    if (_autoExperienceTimer > 0.0f) return;
    _autoExperienceTimer = static_cast<float>(AutoExperienceCooldown);
    AddExperience(ExperiencePerMinute);
}

// Experience needed to leave the given level. Levels 1 and 2 both need 250 (150 * 2 - 50), level 3
// needs 400. Zero and negative levels are treated as level 1.
int PlayerLevelingSystem::GetNextLevelExperience(int level) {
    if (level <= 1) return 250;
    // A loaded level may be as high as the counters allow: the need stops at what an int holds.
    const long long need = 150LL * level - 50;
    return need > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(need);
}

// Without a player or a container every parameter reads as 0, which callers take as no bonus.
float PlayerLevelingSystem::ParameterValue(int type) const {
    const ParametersContainer* container = _player ? _player->GetParametersContainer() : nullptr;
    return container ? container->GetParameterValue(static_cast<ParameterType>(type)) : 0.0f;
}

void PlayerLevelingSystem::AddExperience(int experience) {
    // Experience is refused during a reset, because the replay raises the level by itself and a
    // normal level-up would interfere with its count.
    if (!_player || _isResettingLevels) return;
    // The bonuses are fractions that add up rather than multiply. With 0.25 from the parameter and
    // 0.5 from the booster, 50 experience becomes 0.75 * 50 + 50 = 87.5, cut to 87.
    float multiplier = ParameterValue(static_cast<int>(ParameterType::ExperienceBonus));
    if (IsExperienceBoosterActive && IsExperienceBoosterActive()) multiplier += 0.5f;
    if (const PlayerInventory* inventory = _player->Inventory())
        multiplier += inventory->GetItemsPassiveEffectValue(ItemPassiveEffectType::IncreaseExperience);
    const int gain = static_cast<int>(multiplier * static_cast<float>(experience) + static_cast<float>(experience));
    const float draw = RandomValue ? RandomValue() : GetWorld().GetRandom().Value();
    // A chance of 0.1 doubles the gain on draws up to and including 0.1. The gain itself stays
    // single, so that the animation can show the two halves apart.
    const bool isDoubled = draw <= ParameterValue(static_cast<int>(ParameterType::DoubleExperienceChance));
    const int start = _player->Experience();
    const int total = start + (isDoubled ? gain * 2 : gain);
    const int next = GetNextLevelExperience(_player->Level());
    // One call raises at most one level. At level 1 with 240 experience, a gain of 87 makes 327,
    // so the player reaches level 2 with 77 left. A surplus above the next need as well waits for
    // the next call.
    const bool isLevelUp = total >= next;
    if (isLevelUp) {
        LevelUpPlayer(_player->Level() + 1, total - next);
    } else {
        _player->SetExperience(total);
    }
    // Formatted on the stack: a reward every 90 seconds of play allocates nothing.
    fmt::memory_buffer line;
    // Player values are read after the change, so a level-up logs the new level and its own need:
    // "77 of 250 at level 2".
    fmt::format_to(std::back_inserter(line), "Experience +{}{}: {} of {} at level {}", isDoubled ? gain * 2 : gain,
                   isDoubled ? " (doubled)" : "", _player->Experience(), GetNextLevelExperience(_player->Level()),
                   _player->Level());
    eng::Log::Info(std::string_view(line.data(), line.size()));
    // The animation gets the values from before the level-up; the player's current ones would
    // already belong to the next level.
    StartRoutine(ExperienceAnimation(start, gain, next, isDoubled, isLevelUp));
}

// Takes the experience left over after the level was paid for, not the total. Levels bring skill
// points but no attribute points.
void PlayerLevelingSystem::LevelUpPlayer(int newLevel, int newExperience) {
    _player->SetLevel(newLevel);
    _player->SetExperience(newExperience);
    // The parameter is a float and its fraction is dropped: 2.5 points per level give 2.
    _availableSkillPoints += static_cast<int>(ParameterValue(static_cast<int>(ParameterType::SkillPointsPerLevel)));
    RefreshLevelUpButtonNotification();
    eng::Log::Info("Level up to " + std::to_string(newLevel));
    if (_game && _game->GetAnalyticsSystem())
        _game->GetAnalyticsSystem()->LogGameEvent("Level Up", std::to_string(newLevel));
}

// Plays the texts one after another and changes no progress. The arguments are held by value, so a
// later gain during the waits does not alter what is shown. With the default pause of 0.3 seconds
// a doubled level-up shows the gain at once, the luck text at 0.3, the second half at 0.6 and the
// level-up at 0.9.
eng::Routine PlayerLevelingSystem::ExperienceAnimation(int startExperience, int gain, int next, bool isDoubled,
                                                       bool isLevelUp) {
    int shown = startExperience + gain;
    StarExperienceAnimation(gain);
    // The shown value may exceed the need on a level-up, for example 327 of 250; listeners must
    // cope with that.
    ExperienceAnimationEvent.Raise(shown, next);
    if (isDoubled) {
        co_await eng::WaitSeconds{_animationSequenceCooldown};
        StartLuckTextFlyAnimation();
        co_await eng::WaitSeconds{_animationSequenceCooldown};
        shown += gain;
        StarExperienceAnimation(gain);
        ExperienceAnimationEvent.Raise(shown, next);
    }
    if (isLevelUp) {
        co_await eng::WaitSeconds{_animationSequenceCooldown};
        StartTextFlyAnimation(GetWorld().Service<eng::Localization>().TranslateView(LevelUpLocalizationKey));
        LevelUpAnnouncerEvent.Raise();
    }
}

void PlayerLevelingSystem::StartTextFlyAnimation(std::string_view text) {
    UISystem* ui = _game ? _game->GetUI() : nullptr;
    UIAnimationsSystem* animations = ui ? ui->GetAnimationsSystem() : nullptr;
    // Leaves before the log line, so the log lists only texts that were handed to the animations.
    if (!animations || !_endFlyingAnimationPoint) return;
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), "Flying text: {}", text);
    eng::Log::Info(std::string_view(line.data(), line.size()));
    animations->FlyText(text, animations->DefaultFlyingItemStartPosition(), _endFlyingAnimationPoint->Position());
}

void PlayerLevelingSystem::StartLuckTextFlyAnimation() {
    StartTextFlyAnimation(GetWorld().Service<eng::Localization>().TranslateView(LuckLocalizationKey));
}

void PlayerLevelingSystem::StarExperienceAnimation(int gain) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{}: {}",
                   GetWorld().Service<eng::Localization>().TranslateView(ExperienceLocalizationKey), gain);
    StartTextFlyAnimation(std::string_view(text.data(), text.size()));
}

// Gives null when the database has no attribute of that type, which callers must check. With a
// type given twice, the first entry wins.
PlayerAttribute* PlayerLevelingSystem::AttributeOf(AttributeType type) {
    for (PlayerAttribute& attribute : _attributes)
        if (attribute.Data() && attribute.Data()->Type() == type) return &attribute;
    return nullptr;
}

const PlayerAttribute* PlayerLevelingSystem::FindAttribute(AttributeType type) const {
    // The cast is sound because AttributeOf only searches, and the result goes back out as const.
    return const_cast<PlayerLevelingSystem*>(this)->AttributeOf(type);
}

// Matches by address, not by name: the argument must be the record from the database's own table,
// since a copy of it finds nothing.
PlayerSkill* PlayerLevelingSystem::SkillOf(const PlayerSkillData& skill) {
    for (PlayerSkill& entry : _skills)
        if (entry.Data() == &skill) return &entry;
    return nullptr;
}

const PlayerSkill* PlayerLevelingSystem::FindSkill(const PlayerSkillData& skill) const {
    return const_cast<PlayerLevelingSystem*>(this)->SkillOf(skill);
}

// Works out the part of each skill's level that attributes give. It has to run after attribute
// levels change, or skills keep the old share.
void PlayerLevelingSystem::RecalculateSkillLevels() {
    for (PlayerSkill& skill : _skills) skill.RecalculateLevelFromAttributes(_attributes);
}

// Skills go first because they influence parameters themselves; the other way round, the
// parameters would be computed from outdated skill levels.
void PlayerLevelingSystem::RecalculateParameters() {
    RecalculateSkillLevels();
    if (ParametersContainer* container = _player ? _player->GetParametersContainer() : nullptr)
        container->RecalculateParametersValues(true);
}

// Both checks come before the first write, so a refused call leaves the points and the level as
// they were.
void PlayerLevelingSystem::SpendAttributePoint(AttributeType type) {
    if (_availableAttributePoints <= 0) {
        eng::Log::Warning("SpendAttributePoint. Not enough attribute points");
        return;
    }
    PlayerAttribute* attribute = AttributeOf(type);
    if (!attribute) {
        eng::Log::Warning("SpendAttributePoint. No attribute '" + AttributeTypeName(type) + "'");
        return;
    }
    --_availableAttributePoints;
    attribute->SetLevel(attribute->Level() + 1);
    AvailableAttributePointsChangedEvent.Raise();
    RecalculateParameters();
}

void PlayerLevelingSystem::ReturnAttributePoint(AttributeType type) {
    PlayerAttribute* attribute = AttributeOf(type);
    if (!attribute) {
        eng::Log::Warning("ReturnAttributePoint. No attribute '" + AttributeTypeName(type) + "'");
        return;
    }
    // An attribute can be lowered to 1 but no further: at level 2 the point comes back, at level 1
    // the call is refused.
    if (attribute->Level() < 2) {
        eng::Log::Warning("ReturnAttributePoint. Wrong attribute '" + attribute->Data()->Name() + "' level '" +
                          std::to_string(attribute->Level()) + "'");
        return;
    }
    attribute->SetLevel(attribute->Level() - 1);
    ++_availableAttributePoints;
    AvailableAttributePointsChangedEvent.Raise();
    RecalculateParameters();
}

void PlayerLevelingSystem::SpendSkillPoint(const PlayerSkillData& skill) {
    if (_availableSkillPoints <= 0) {
        eng::Log::Warning("SpendSkillPoint. Not enough skill points");
        return;
    }
    // The entry is looked up before the point is taken, so an unknown skill costs nothing.
    PlayerSkill* entry = SkillOf(skill);
    if (!entry) {
        eng::Log::Warning("SpendSkillPoint. No skill '" + skill.Name() + "'");
        return;
    }
    entry->SetSelfLevel(entry->SelfLevel() + 1);
    --_availableSkillPoints;
    RecalculateParameters();
    // Raised after the recalculation, so that listeners reading parameters find the values for the
    // new level.
    AvailableSkillPointsChangedEvent.Raise();
}

void PlayerLevelingSystem::ReturnSkillPoint(const PlayerSkillData& skill) {
    PlayerSkill* entry = SkillOf(skill);
    // Looks at the skill's own level, not the total: levels that come from attributes were not
    // bought with skill points and cannot be returned for them.
    if (!entry || entry->SelfLevel() <= 0) {
        eng::Log::Warning("ReturnSkillPoint. Wrong skill '" + skill.Name() + "' SelfLevel '" +
                          std::to_string(entry ? entry->SelfLevel() : 0) + "'");
        return;
    }
    entry->SetSelfLevel(entry->SelfLevel() - 1);
    ++_availableSkillPoints;
    RecalculateParameters();
    AvailableSkillPointsChangedEvent.Raise();
}

// Counts the points twice on purpose: the available ones can be spent now, and the additional ones
// are remembered so that ResetLevelsToDefaults grants them again.
void PlayerLevelingSystem::AddAdditionalAttributePoints(int count) {
    _additionalAttributePoints += count;
    _availableAttributePoints += count;
    RefreshLevelUpButtonNotification();
}

void PlayerLevelingSystem::AddAdditionalSkillPoints(int count) {
    _additionalSkillPoints += count;
    _availableSkillPoints += count;
    RefreshLevelUpButtonNotification();
}

void PlayerLevelingSystem::RefreshLevelUpButtonNotification() {
    SafeSetActive(_levelUpButtonNotification, _availableAttributePoints > 0 || _availableSkillPoints > 0);
}

// Order matters here: the needs are prepared before the meters are logged, so the line shows the
// starting values, and gameplay begins last, with the character ready. Once the flag is saved,
// PostStartGame no longer puts the defaults back.
void PlayerLevelingSystem::FinishCharacterCreation(bool isNewGame) {
    _isCharacterCreated = true;
    if (_game && _game->GetNewGamePreparer()) _game->GetNewGamePreparer()->PreparePlayerNeeds();
    if (_player) {
        auto meter = [](const char* name, const PlayerParameter& parameter) {
            return fmt::format("{} {:g} of {:g}", name, parameter.Value(), parameter.MaxValue());
        };
        eng::Log::Info("Character created: " + meter("health", _player->Health()) + ", " +
                       meter("food", _player->Food()) + ", " + meter("water", _player->Water()));
    }
    if (_game) _game->ActivateGameplay(isNewGame);
}

bool PlayerLevelingSystem::TryStartResettingLevels() {
    if (!_player) return false;
    // Nothing has been changed yet at this point, so a player short of keys keeps level, points
    // and keys.
    if (_player->Keys() < ResettingLevelsPrice) {
        if (_game && _game->GetUI()) _game->GetUI()->OpenBuyKeysWindow(ResettingLevelsPrice, "ResettingLevels");
        return false;
    }
    _player->ConsumeKeys(ResettingLevelsPrice, "ResettingLevels");
    _isResettingLevels = true;
    // The level must be remembered before it is set to 1, as it is where the replay ends. A level
    // 12 player gets target 12 and starts again from 1.
    _targetResettingLevel = _player->Level();
    _player->SetLevel(1);
    ResetLevelsToDefaults();
    RecalculateSkillLevels();
    RefreshLevelUpButtonNotification();
    return true;
}

// One step of the replay per closing. Unspent attribute points hold the level back and just bring
// the window up again; unspent skill points do not. For target 3, with the attribute points spent,
// the first closing gives level 2, the second gives level 3 and still reopens the window for the
// new skill points, and the third finds the target reached and ends the reset.
void PlayerLevelingSystem::OnCharacterWindowClosed() {
    if (!_isResettingLevels || !_player) return;
    if (_player->Level() < _targetResettingLevel) {
        if (_availableAttributePoints <= 0) {
            _player->SetLevel(_player->Level() + 1);
            // Pays the same skill points as LevelUpPlayer but leaves experience alone and sends no
            // analytics event, since these levels were earned before.
            _availableSkillPoints +=
                static_cast<int>(ParameterValue(static_cast<int>(ParameterType::SkillPointsPerLevel)));
            RefreshLevelUpButtonNotification();
            LevelUpAnnouncerEvent.Raise();
        }
        OpenCharacterWindowLater();
    } else {
        _isResettingLevels = false;
    }
}

void PlayerLevelingSystem::OpenCharacterWindowLater() {
    StartRoutine(ReopenCharacterWindow());
}

// Waiting keeps the window from being shown again inside its own closing event. The window is
// looked up after the wait, so no pointer is held across the frames.
eng::Routine PlayerLevelingSystem::ReopenCharacterWindow() {
    co_await eng::WaitFrames{3};
    WindowsSystem* windows = _game && _game->GetUI() ? _game->GetUI()->GetWindowsSystem() : nullptr;
    if (CharacterWindow* window = windows ? windows->GetCharacterWindow() : nullptr)
        window->Show(_availableAttributePoints > 0, false);
}

// Level and experience are not written here, as they belong to the player. The keys and the
// defaults must agree with LoadFromDictionary.
dj::SaveMap PlayerLevelingSystem::SaveToDictionary() const {
    dj::SaveMap map;
    DE::SetBool(map, "Created", _isCharacterCreated, false);
    DE::SetBool(map, "Resetting", _isResettingLevels, false);
    DE::SetInt(map, "TargetLevel", _targetResettingLevel, 0);
    DE::SetInt(map, "AttPoints", _availableAttributePoints, 0);
    DE::SetInt(map, "AddAttPoints", _additionalAttributePoints, 0);
    DE::SetInt(map, "SkPoints", _availableSkillPoints, 0);
    DE::SetInt(map, "AddSkPoints", _additionalSkillPoints, 0);
    dj::SaveList attributes;
    // Levels are stored by position without names, so reordering the database tables would hand
    // saved levels to other attributes or skills.
    for (const PlayerAttribute& attribute : _attributes) attributes.emplace_back(attribute.Level());
    dj::SaveList skills;
    // Only the bought part of a skill is saved; the part from attributes can be worked out again.
    for (const PlayerSkill& skill : _skills) skills.emplace_back(skill.SelfLevel());
    map.Set("Attributes", dj::SaveValue(std::move(attributes)));
    map.Set("Skills", dj::SaveValue(std::move(skills)));
    return map;
}

// Needs the lists from BuildArrays, because it writes into existing entries and adds none. A
// missing "Created" key reads as false, and PostStartGame then replaces what was loaded with the
// defaults.
void PlayerLevelingSystem::LoadFromDictionary(const dj::SaveMap* map) {
    _isCharacterCreated = DE::GetBool(map, "Created", false);
    _isResettingLevels = DE::GetBool(map, "Resetting", false);
    _targetResettingLevel = DE::GetInt(map, "TargetLevel", 0);
    _availableAttributePoints = DE::GetInt(map, "AttPoints", 0);
    _additionalAttributePoints = DE::GetInt(map, "AddAttPoints", 0);
    _availableSkillPoints = DE::GetInt(map, "SkPoints", 0);
    _additionalSkillPoints = DE::GetInt(map, "AddSkPoints", 0);
    const std::vector<std::int32_t> attributes = DE::GetIntList(map, "Attributes");
    // Stops at the shorter list: saved levels beyond the table are ignored, and entries added to
    // the table since the save keep the level they have.
    for (std::size_t i = 0; i < attributes.size() && i < _attributes.size(); ++i) {
        // A level outside the attribute's range would let the window spend or return past its bounds.
        const int level = std::clamp<int>(attributes[i], PlayerAttributeData::MinLevel, PlayerAttributeData::MaxLevel);
        if (level != attributes[i])
            eng::Log::Warning("PlayerLevelingSystem. Attribute level " + std::to_string(attributes[i]) +
                              " out of range, read as " + std::to_string(level));
        _attributes[i].SetLevel(level);
    }
    const std::vector<std::int32_t> skills = DE::GetIntList(map, "Skills");
    for (std::size_t i = 0; i < skills.size() && i < _skills.size(); ++i) {
        // Clamped like the attributes: a value below the range becomes MinLevel, one above it
        // MaxLevel, and the warning keeps the number that was read.
        const int level = std::clamp<int>(skills[i], PlayerSkillData::MinLevel, PlayerSkillData::MaxLevel);
        if (level != skills[i])
            eng::Log::Warning("PlayerLevelingSystem. Skill level " + std::to_string(skills[i]) +
                              " out of range, read as " + std::to_string(level));
        // Sets the skill's own level only. The share from the attributes loaded above is not
        // worked out here; that takes RecalculateSkillLevels.
        _skills[i].SetSelfLevel(level);
    }
}

}  // namespace game
