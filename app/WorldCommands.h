#pragma once

#include "app/GameSession.h"
#include "app/Scenario.h"

namespace app {

// Scenario commands on the world under the player's view. Each logs what it did, or why it could not, and
// answers whether it acted.

// "look-at X Y Z": turns the active body's camera to face the world point.
bool LookAtCommand(const ScenarioCommand& command, GameSession& session);
// "where": the active body's position and the interaction target under its camera, as the ray finds it now.
bool WhereCommand(const ScenarioCommand& command, GameSession& session);
// "interact": what pressing the interaction button of the first current target does.
bool InteractCommand(const ScenarioCommand& command, GameSession& session);

}  // namespace app
