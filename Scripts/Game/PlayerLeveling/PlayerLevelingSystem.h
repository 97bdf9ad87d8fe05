#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/PlayerLeveling/Attributes/AttributeType.h"
#include "Scripts/Game/PlayerLeveling/Attributes/PlayerAttribute.h"
#include "Scripts/Game/PlayerLeveling/Parameters/IPlayerLevels.h"
#include "Scripts/Game/PlayerLeveling/Skills/PlayerSkill.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class RectTransform;
class SceneObject;
}  // namespace eng

namespace game {

class Game;
class Player;
class PlayerLevelingDatabase;

// Experience and levels (kept on the player), the attributes and skills with their unspent points, character
// creation and the paid level reset that replays the levels.
class PlayerLevelingSystem : public eng::Component, public IPlayerLevels {
    ENG_COMPONENT("PlayerLevelingSystem")
public:
    static constexpr int DefaultAttributeLevel = 5;
    static constexpr int DefaultSkillLevel = 0;
    static constexpr int DefaultAvailableAttributePoints = 15;
    static constexpr int DefaultAvailableSkillPoints = 20;
    static constexpr int ResettingLevelsPrice = 50;
    static constexpr int ExperiencePerMinute = 50;
    static constexpr int AutoExperienceCooldown = 90;
    static constexpr const char* LuckLocalizationKey = "Attributes/Name_Luck";
    static constexpr const char* ExperienceLocalizationKey = "Labels/Experience";
    static constexpr const char* LevelUpLocalizationKey = "Labels/LevelUp";

private:
    Game* _game = nullptr;
    Player* _player = nullptr;
    PlayerLevelingDatabase* _database = nullptr;
    std::vector<PlayerAttribute> _attributes;
    std::vector<PlayerSkill> _skills;
    int _availableAttributePoints = DefaultAvailableAttributePoints;
    int _additionalAttributePoints = 0;
    int _availableSkillPoints = DefaultAvailableSkillPoints;
    int _additionalSkillPoints = 0;
    float _autoExperienceTimer = 0.0f;
    bool _isCharacterCreated = false;
    bool _isResettingLevels = false;
    int _targetResettingLevel = 0;
    eng::SceneObject* _levelUpButtonNotification = nullptr;
    eng::RectTransform* _endFlyingAnimationPoint = nullptr;
    float _animationSequenceCooldown = 0.3f;
    eng::EventHandle _characterWindowClosedHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // Without a game, for tests: the arrays are built from the database; keys, windows and texts are left out.
    void InitStandalone(Player& player, PlayerLevelingDatabase& database);
    void PostStartGame();
    // Every AutoExperienceCooldown gameplay seconds: ExperiencePerMinute experience.
    void PerSecondProcess();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    const std::vector<PlayerAttribute>& Attributes() const override { return _attributes; }
    const std::vector<PlayerSkill>& Skills() const override { return _skills; }
    PlayerLevelingDatabase* Database() const { return _database; }
    int AvailableAttributePoints() const { return _availableAttributePoints; }
    int AvailableSkillPoints() const { return _availableSkillPoints; }
    int AdditionalAttributePoints() const { return _additionalAttributePoints; }
    int AdditionalSkillPoints() const { return _additionalSkillPoints; }
    bool IsCharacterCreated() const { return _isCharacterCreated; }
    bool IsResettingLevels() const { return _isResettingLevels; }
    int TargetResettingLevel() const { return _targetResettingLevel; }
    float AutoExperienceTimer() const { return _autoExperienceTimer; }

    static int GetNextLevelExperience(int level);
    void AddExperience(int experience);
    void LevelUpPlayer(int newLevel, int newExperience);

    void SpendAttributePoint(AttributeType type);
    void ReturnAttributePoint(AttributeType type);
    void SpendSkillPoint(const PlayerSkillData& skill);
    void ReturnSkillPoint(const PlayerSkillData& skill);
    void RecalculateSkillLevels();
    void AddAdditionalAttributePoints(int count);
    void AddAdditionalSkillPoints(int count);

    // Creation counts as finished; the needs start as a new character's.
    void FinishCharacterCreation(bool isNewGame);
    // False, with the keys window open, when the player has fewer keys than the price.
    bool TryStartResettingLevels();
    // The replay step of a level reset; the character window's closing runs it.
    void OnCharacterWindowClosed();

    // Texts fly from the default start point of the flying items to the end point; nothing flies without
    // the UI's animations or the end point.
    void StartTextFlyAnimation(std::string_view text);
    void StartLuckTextFlyAnimation();
    // "Experience: 55", in the current language.
    void StarExperienceAnimation(int gain);

    // The badge is on while points are left to spend.
    void RefreshLevelUpButtonNotification();
    static int GetResettingLevelsPrice() { return ResettingLevelsPrice; }
    const PlayerAttribute* FindAttribute(AttributeType type) const;
    const PlayerSkill* FindSkill(const PlayerSkillData& skill) const;

    // Tests put their own draws and booster state here.
    std::function<float()> RandomValue;
    std::function<bool()> IsExperienceBoosterActive;

    eng::Event<int, int> ExperienceAnimationEvent;
    eng::Event<> LevelUpAnnouncerEvent;
    eng::Event<> AvailableAttributePointsChangedEvent;
    eng::Event<> AvailableSkillPointsChangedEvent;

private:
    void BuildArrays();
    void ResetLevelsToDefaults();
    void RecalculateParameters();
    void OpenCharacterWindowLater();
    PlayerAttribute* AttributeOf(AttributeType type);
    PlayerSkill* SkillOf(const PlayerSkillData& skill);
    eng::Routine ExperienceAnimation(int startExperience, int gain, int next, bool isDoubled, bool isLevelUp);
    eng::Routine ReopenCharacterWindow();
    float ParameterValue(int type) const;
};

}  // namespace game
