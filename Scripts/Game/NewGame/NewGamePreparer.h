#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class ItemDefinition;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class ChestsSystem;
class DeadLostItemsSystem;
class Game;
class GameplaySwitchingSystem;
class Player;
class PlayerCharacterSystem;
class PlayerInventory;
class CraftSystem;
class DayNightSystem;
class ScanSystem;
class StationsSystem;

// The starting values of a new game and the two ways back into play after a death.
class NewGamePreparer : public eng::Component {
    ENG_COMPONENT("NewGamePreparer")
    eng::SceneObject* _playerStartNewGamePosition = nullptr;
    // Item names in the item database.
    std::string _foodItem;
    std::string _waterItem;
    std::string _medkitItem;
    std::string _rubberItem;
    eng::AudioClip* _newGameEffectSound = nullptr;
    eng::AudioClip* _newGameMessageSound = nullptr;
    float _boomSoundDelay = 0.5f;
    float _newGameMessageSoundDelay = 2.0f;

    Game* _game = nullptr;
    AudioSystem* _audioSystem = nullptr;
    ChestsSystem* _chestsSystem = nullptr;
    DeadLostItemsSystem* _deadLostItemsSystem = nullptr;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    Player* _player = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    ScanSystem* _scanSystem = nullptr;
    StationsSystem* _stationsSystem = nullptr;
    CraftSystem* _craftSystem = nullptr;
    DayNightSystem* _dayNightSystem = nullptr;

public:
    static constexpr int FoodItemsAmount = 3;
    static constexpr int WaterItemsAmount = 3;
    static constexpr int MedkitItemsAmount = 1;
    static constexpr int RubberItemsAmount = 2;
    static constexpr float InitialNeedsValue = 100.0f;
    static constexpr float NeedsAfterCreationFactor = 1.25f;
    static constexpr float ContinueAfterDeathFactor = 0.5f;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);

    // Only at the start of a game without a save: meters, starting items, the chest, and other progress
    // reset.
    void PrepareNewGame();
    // The over-water body at the start point, looking straight ahead.
    void PreparePlayerPosition();
    // The effect sound after its delay, then the message sound after its own.
    eng::Routine PlayPewGameSoundsRoutine();
    // Back over water with every meter at half its maximum; the items stay.
    void ContinueGameAfterDeath();
    // Everything carried and worn goes to a lost-items slot; back over water with fresh needs.
    void LostItemsAndStartGameAfterDeath();
    // Health full, food and water above their maxima: what a newly created character starts with.
    void PreparePlayerNeeds();

    float BoomSoundDelay() const { return _boomSoundDelay; }
    float NewGameMessageSoundDelay() const { return _newGameMessageSoundDelay; }

private:
    void EmptyPlayerCollections();
    const eng::ItemDefinition* FindItem(const std::string& name) const;
    void AddStartingItem(const std::string& name, int amount);
};

}  // namespace game
