#pragma once

#include <string>

#include "app/GameSession.h"
#include "app/Scenario.h"

namespace app {

// Scenario commands on the world under the player's view. Each logs what it did, or why it could not, and
// answers whether it acted.

// "look-at X Y Z": turns the active body's camera to face the world point.
bool LookAtCommand(const ScenarioCommand& command, GameSession& session);
// "where": the active body's position and the interaction target under its camera, as the ray finds it now.
bool WhereCommand(const ScenarioCommand& command, GameSession& session);
// "read PATH": logs the texts the player sees on the UI node PATH and its shown children, in tree order.
bool ReadCommand(const ScenarioCommand& command, GameSession& session);
// Where the player sees the UI node PATH: its centre in canvas pixels (y up), or hidden.
bool LocateCommand(const ScenarioCommand& command, GameSession& session);
// "interact": presses the interaction button that shows the first current target, through the UI as a
// click of pointer 0 (the button acts in the next frame). Empty when the click was fed, else what is wrong:
// no target, or no button shows it (a scan button without a scanner, the buttons hidden during a scan).
std::string InteractCommand(const ScenarioCommand& command, GameSession& session, ScenarioInput& input,
                            double dt);

}  // namespace app
