#include "app/HeadlessApp.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "Scripts/GameSaveLoader.h"
#include "app/Scenario.h"
#include "engine/core/Log.h"

namespace app {

namespace {

// Every line goes to stdout at once, so a run that is killed still shows what it did.
class StdoutSink final : public eng::LogSink {
public:
    explicit StdoutSink(const eng::Clock& clock) : _clock(clock) {}
    void Write(eng::LogLevel level, std::string_view text) override {
        std::string line = fmt::format("[{}] {} {}\n", _clock.FrameCount(), eng::LogLevelName(level), text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }

private:
    const eng::Clock& _clock;
};

struct SinkScope {
    eng::LogSink* sink;
    explicit SinkScope(eng::LogSink* s) : sink(s) { eng::Log::AddSink(sink); }
    ~SinkScope() { eng::Log::RemoveSink(sink); }
};

void RunFrames(GameSession& session, long long count, float dt) {
    for (long long i = 0; i < count && !session.Driver().QuitRequested(); ++i) session.Driver().Frame(dt);
}

}  // namespace

int PrintSave(eng::KeyValueStore& store) {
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
    std::fwrite(json->data(), 1, json->size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

int RunHeadless(const HeadlessOptions& options) {
    std::vector<ScenarioCommand> commands;
    if (options.script) {
        std::ifstream in(*options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open the scenario file\n", options.script->string().c_str());
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        ScenarioParseResult parsed = ParseScenario(text.str(), options.script->string());
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            return 2;
        }
        commands = std::move(parsed.commands);
    }

    GameSession session(options.session);
    StdoutSink sink(session.World().GetClock());
    SinkScope scope(&sink);
    if (!session.Boot()) {
        eng::Log::Error("The game scene did not load; see the lines above");
        return 1;
    }
    const float dt = static_cast<float>(options.dt);
    if (!options.script) {
        RunFrames(session, options.frames, dt);
    } else {
        for (const ScenarioCommand& command : commands) {
            if (session.Driver().QuitRequested()) break;
            switch (command.kind) {
                case ScenarioCommand::Kind::Frames:
                    RunFrames(session, static_cast<long long>(command.amount), dt);
                    break;
                case ScenarioCommand::Kind::Seconds:
                    RunFrames(session, static_cast<long long>(std::ceil(command.amount / options.dt - 1e-9)),
                              dt);
                    break;
                case ScenarioCommand::Kind::AppPause:
                    session.Driver().SetApplicationPaused(true);
                    break;
                case ScenarioCommand::Kind::AppResume:
                    session.Driver().SetApplicationPaused(false);
                    break;
                case ScenarioCommand::Kind::AppQuit:
                    session.Driver().Quit();
                    break;
                case ScenarioCommand::Kind::PrintSave:
                    PrintSave(session.Store());
                    break;
            }
        }
    }
    // The end of a run is the application closing.
    session.Driver().Quit();
    return 0;
}

}  // namespace app
