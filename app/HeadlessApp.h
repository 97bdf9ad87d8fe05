#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSession.h"
#include "app/Scenario.h"
#include "engine/runtime/FrameDriver.h"

namespace app {

struct HeadlessOptions {
    SessionOptions session;
    int frames = 300;
    double dt = eng::ApplicationSettings::FixedFrameTime;
    std::optional<std::filesystem::path> script;
};

// The device a headless run reports: a phone with 4 GB, for the quality presets.
inline constexpr int HeadlessDeviceMemory = 4096;
inline constexpr std::string_view HeadlessDeviceModel = "Headless";

// Runs the game with a fixed dt and no wall clock, printing every log line as "[frame] LEVEL text".
// Returns the process exit code.
int RunHeadless(const HeadlessOptions& options);

// A scenario command that acts on the game itself (look ...). It returns false, after logging why, when
// the game cannot carry it out; the run goes on either way.
using GameCommandHandler = std::function<bool(const ScenarioCommand&, GameSession&)>;
struct GameCommand {
    ScenarioCommand::Kind kind;
    GameCommandHandler handler;
};
// The game-level commands the headless runner knows, one handler per kind.
const std::vector<GameCommand>& GameCommands();

// Prints the save document kept in the store as JSON; 0 when it was printed, 1 when there is none or it
// does not read. `printed`, when given, receives the printed text.
int PrintSave(eng::KeyValueStore& store, std::string* printed = nullptr);

}  // namespace app
