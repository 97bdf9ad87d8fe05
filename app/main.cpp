/*
 * Reads the command line, settles the folders, guards the data folder and then hands over to one
 * mode: import a save, print one, run headless or run the desktop. The lock, where it is taken,
 * and the check for a newer save format come before a store is opened or a game starts, so a
 * refused start ends before either. The exit code is 2 for a bad command line or a build without
 * the desktop, 1 for a refused data folder, 0 for help, and otherwise what the chosen mode
 * returns.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "app/HeadlessApp.h"
#include "app/SaveTools.h"
#include "app/Scenario.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/DurableFileStore.h"

#if UNDERSEA_HAS_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: undersea [--headless] [--frames N] [--dt SECONDS] [--seed N] [--data-dir DIR] [--script FILE]\n"
    "                [--content DIR] [--print-save] [--import-save FILE]\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "undersea: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// What the store says (a file set aside, a fallback, a failed write) while a save is printed or imported;
// stdout stays the document alone.
class StderrSink final : public eng::LogSink {
public:
    // Listens for exactly as long as the object lives. The log is given this object's address, so
    // copying is off: a copy's destructor would try to remove a sink that was never added.
    StderrSink() { eng::Log::AddSink(this); }
    ~StderrSink() override { eng::Log::RemoveSink(this); }
    StderrSink(const StderrSink&) = delete;
    StderrSink& operator=(const StderrSink&) = delete;
    void Write(eng::LogLevel level, std::string_view text) override {
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "undersea: %s %.*s\n", std::string(eng::LogLevelName(level)).c_str(),
                     static_cast<int>(text.size()), text.data());
    }
};

// The whole text has to be the number: from_chars stops at the x of 12x, short of the end, and
// that is refused. Empty text, a leading space or plus sign and a number too large for T fail too.
template <class T>
bool ParseValue(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
    app::HeadlessOptions options;
    bool headless = false;
    bool printSave = false;
    std::string importSave;
    std::string dataDir;
    std::string contentDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Steps the loop's own index, so the value is not read as an option on the next round. As
        // the last argument an option has no value, and this gives false.
        auto next = [&](std::string_view& value) {
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        std::string_view value;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--print-save") {
            printSave = true;
        } else if (arg == "--import-save") {
            if (!next(value) || value.empty()) return Fail("--import-save takes a JSON file");
            importSave = value;
        } else if (arg == "--frames") {
            long long frames = -1;
            if (!next(value) || !ParseValue(value, frames) || frames < 0 || frames > app::MaxScenarioFrames)
                return Fail(
                    fmt::format("--frames takes a whole number from 0 to {}", app::MaxScenarioFrames));
            options.frames = static_cast<int>(frames);
        } else if (arg == "--dt") {
            // Written as a negated in-range test because from_chars accepts nan, which fails both
            // comparisons and would slip past a test for too small or too large.
            if (!next(value) || !ParseValue(value, options.dt) ||
                !(options.dt >= app::MinScenarioDt && options.dt <= app::MaxScenarioDt))
                return Fail(fmt::format("--dt takes a number of seconds from {} to {}", app::MinScenarioDt,
                                        app::MaxScenarioDt));
        } else if (arg == "--seed") {
            if (!next(value) || !ParseValue(value, options.session.seed))
                return Fail("--seed takes a whole number");
        } else if (arg == "--data-dir") {
            if (!next(value) || value.empty()) return Fail("--data-dir takes a folder");
            dataDir = value;
        } else if (arg == "--content") {
            if (!next(value) || value.empty()) return Fail("--content takes a folder");
            contentDir = value;
        } else if (arg == "--script") {
            if (!next(value) || value.empty()) return Fail("--script takes a file");
            options.script = std::string(value);
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return Fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    // Resolved after the loop, so a repeated option's last value counts and the defaults are asked
    // for only when no option gave a folder.
    options.session.dataDir = dataDir.empty() ? app::DefaultDataDir() : std::filesystem::path(dataDir);
    options.session.contentDir =
        contentDir.empty() ? app::DefaultContentDir(argv[0]) : std::filesystem::path(contentDir);
    if (options.session.dataDir.empty()) return Fail("no data folder: set --data-dir, XDG_DATA_HOME or HOME");

    // Before anything opens the store: one game per data folder, and an older build never writes over the
    // save of a newer one. Printing a save only reads, so it may run beside a game.
    eng::DataFolderLock lock;
    if (!printSave) {
        std::string error;
        switch (lock.Acquire(options.session.dataDir, &error)) {
            case eng::DataFolderLock::Result::Held:
                break;
            case eng::DataFolderLock::Result::InUse:
                std::fprintf(stderr, "undersea: %s; close it first or choose another --data-dir\n",
                             error.c_str());
                return 1;
            case eng::DataFolderLock::Result::Failed:
                std::fprintf(stderr, "undersea: %s; going on without the lock on the data folder\n",
                             error.c_str());
                break;
        }
    }
    if (const std::optional<std::string> newer =
            eng::DurableFileStore::FindNewerFormat(options.session.dataDir)) {
        std::fprintf(stderr, "undersea: %s; this build refuses to start on that data folder\n",
                     newer->c_str());
        return 1;
    }

    if (!importSave.empty()) {
        // Declared before the store, the sink hears what opening it logs and is removed only after
        // the store is gone.
        StderrSink sink;
        eng::DurableFileStore store(options.session.dataDir);
        return app::ImportSave(store, importSave);
    }
    if (printSave) {
        StderrSink sink;
        eng::DurableFileStore store(options.session.dataDir);
        return app::PrintSave(store);
    }
    if (headless) return app::RunHeadless(options);
#if UNDERSEA_HAS_DESKTOP
    // Just the session options go along; the frame count, the time step and the script stay behind
    // with the headless run.
    return app::RunDesktop(options.session);
#else
    std::fprintf(stderr, "undersea: this build has no desktop front end; run with --headless\n");
    return 2;
#endif
}
