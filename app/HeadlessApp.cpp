#include "app/HeadlessApp.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/GameSaveLoader.h"
#include "app/Scenario.h"
#include "app/ScenarioPlayer.h"
#include "app/WorldCommands.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/DeviceInfo.h"
#include "engine/ui/UiTree.h"

namespace app {

namespace {

// Every line goes to stdout at once, so a run that is killed still shows what it did. It is attached before
// the session is built, so that what the store says on opening (fallbacks, damaged files) is seen; those
// lines come before the world's clock exists and carry frame 0.
class StdoutSink final : public eng::LogSink {
public:
    // Without a clock the lines carry the last frame of the clock before (0 at first).
    void SetClock(const eng::Clock* clock) {
        if (_clock) _lastFrame = _clock->FrameCount();
        _clock = clock;
    }
    void Write(eng::LogLevel level, std::string_view text) override {
        // On the stack: a line logged during play allocates nothing.
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), "[{}] {} {}\n", _clock ? _clock->FrameCount() : _lastFrame,
                       eng::LogLevelName(level), text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }

private:
    const eng::Clock* _clock = nullptr;
    std::int64_t _lastFrame = 0;
};

// The session's last flush logs after its world, and so its clock, is gone.
struct ClockScope {
    StdoutSink& sink;
    ClockScope(StdoutSink& s, const eng::Clock& clock) : sink(s) { sink.SetClock(&clock); }
    ~ClockScope() { sink.SetClock(nullptr); }
};

struct SinkScope {
    eng::LogSink* sink;
    explicit SinkScope(eng::LogSink* s) : sink(s) { eng::Log::AddSink(sink); }
    ~SinkScope() { eng::Log::RemoveSink(sink); }
};

void RunFrames(GameSession& session, ScenarioInput& input, long long count, float dt) {
    for (long long i = 0; i < count && !session.Driver().QuitRequested(); ++i) {
        input.BeforeFrame();
        session.Driver().Frame(dt);
        input.FrameRan();
    }
}

}  // namespace

const std::vector<GameCommand>& GameCommands() {
    static const std::vector<GameCommand> commands = {
        {ScenarioCommand::Kind::Look,
         [](const ScenarioCommand& command, GameSession&) {
             // Turns the active body's camera as the look input would: pitch down positive, yaw to the right.
             game::Game* game = game::Game::Instance();
             game::PlayerCharacter* body =
                 game ? game->GetPlayerCharacterSystem()->GetActiveCharacter() : nullptr;
             if (!body) {
                 eng::Log::Error("look: there is no active player body yet");
                 return false;
             }
             body->SetRotation(static_cast<float>(command.pitch), static_cast<float>(command.yaw));
             eng::Log::Info(fmt::format("look: {} {}", command.pitch, command.yaw));
             return true;
         }},
        {ScenarioCommand::Kind::LookAt, LookAtCommand},
        {ScenarioCommand::Kind::Where, WhereCommand},
        {ScenarioCommand::Kind::Read, ReadCommand},
        {ScenarioCommand::Kind::Locate, LocateCommand},
    };
    return commands;
}

int PrintSave(eng::KeyValueStore& store, std::string* printed) {
    const std::string saveString = store.GetString(game::GameSaveLoader::ProgressSaveKey);
    if (saveString.empty()) {
        std::fprintf(stderr, "There is no save in the store.\n");
        return 1;
    }
    const std::optional<std::string> json = game::GameSaveLoader::DecodeSaveDocumentText(saveString);
    if (!json) {
        std::fprintf(stderr, "The stored save does not read as a save document.\n");
        return 1;
    }
    if (printed) *printed = *json;
    std::fwrite(json->data(), 1, json->size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

int RunHeadless(const HeadlessOptions& options) {
    std::vector<ScenarioCommand> commands;
    if (options.script) {
        ScenarioParseResult parsed = ReadScenarioFile(*options.script, options.dt);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            return 2;
        }
        commands = std::move(parsed.commands);
    }
    // Before the session, so that an expect also finds what the store says while it opens.
    std::optional<ScenarioLogLines> lines;
    if (options.script) lines.emplace(commands);

    StdoutSink sink;
    SinkScope scope(&sink);
    GameSession session(options.session);
    ClockScope clockScope(sink, session.World().GetClock());
    // A headless run reports one fixed device, so its log is the same on every machine.
    session.World().Service<eng::DeviceInfo>().SetSystemMemorySize(HeadlessDeviceMemory);
    session.World().Service<eng::DeviceInfo>().SetDeviceModel(std::string(HeadlessDeviceModel));
    if (!session.Boot()) {
        eng::Log::Error("The game scene did not load; see the lines above");
        return 1;
    }
    const float dt = static_cast<float>(options.dt);
    if (!options.script) {
        ScenarioInput input(session.World().Service<eng::Input>(), session.World().Service<eng::UiTree>());
        RunFrames(session, input, options.frames, dt);
    } else {
        ScenarioPlayer player(std::move(commands), session, options.dt, options.script->string(), &*lines);
        while (player.BeforeFrame()) {
            session.Driver().Frame(dt);
            player.AfterFrame();
        }
        if (!player.Error().empty()) {
            // The scenario can no longer mean what it says: the run stops as for a malformed line.
            std::fprintf(stderr, "%s\n", player.Error().c_str());
            session.Driver().Quit();
            return 2;
        }
    }
    // The end of a run is the application closing.
    session.Driver().Quit();
    return 0;
}

}  // namespace app
