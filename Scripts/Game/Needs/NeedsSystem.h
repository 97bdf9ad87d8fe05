#pragma once

#include "engine/scene/Component.h"

namespace game {

class BoostersSystem;
class Game;
class Player;

// Wears the player down: food and water fall at fixed intervals of gameplay time, a little less while the
// needs booster runs.
class NeedsSystem : public eng::Component {
    ENG_COMPONENT("NeedsSystem")
public:
    static constexpr float BoosterBonus = 0.05f;

private:
    int _foodConsumeCooldown = 3;
    float _foodConsumeValue = 0.25f;
    int _waterConsumeCooldown = 4;
    float _waterConsumeValue = 0.25f;
    Player* _player = nullptr;
    BoostersSystem* _boostersSystem = nullptr;
    int _foodConsumeTimer = 0;
    int _waterConsumeTimer = 0;
    float _currentBoosterBonus = 0.0f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostStartGame();
    // One gameplay second: the food step, then the water step.
    void PerSecondProcess();

    void RecalculateBoosterBonuses();

private:
    bool IsNeedsBoosterActive() const;
};

}  // namespace game
