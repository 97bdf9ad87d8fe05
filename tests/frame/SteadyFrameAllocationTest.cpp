#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AllocationStacks.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// Takes the fixture's place in the log while frames are measured: it keeps the lines without what keeping them
// costs being counted, so only the game's own allocations are seen.
class UncountedLog final : public eng::LogSink {
public:
    explicit UncountedLog(eng::LogCapture& replaced) : _replaced(replaced) {
        _lines.reserve(4096);
        eng::Log::RemoveSink(&_replaced);
        eng::Log::AddSink(this);
    }
    ~UncountedLog() override {
        eng::Log::RemoveSink(this);
        eng::Log::AddSink(&_replaced);
    }
    UncountedLog(const UncountedLog&) = delete;
    UncountedLog& operator=(const UncountedLog&) = delete;

    void Write(eng::LogLevel, std::string_view text) override {
        const testing_support::UncountedScope uncounted;
        _lines.emplace_back(text);
    }
    std::size_t Count() const { return _lines.size(); }
    bool AnySince(std::size_t first, std::string_view part) const {
        for (std::size_t i = first; i < _lines.size(); ++i)
            if (_lines[i].find(part) != std::string::npos) return true;
        return false;
    }
    std::string Since(std::size_t first) const {
        std::string text;
        for (std::size_t i = first; i < _lines.size(); ++i) text += "; logged: " + _lines[i];
        return text;
    }

private:
    eng::LogCapture& _replaced;
    std::vector<std::string> _lines;
};

// 250 seconds of idle play: past the experience reward (every 90 s, flying texts), the auto-save (every 30 s)
// and every other timer of the loops. Headless frames are cheap, so the whole run stays short.
constexpr int SettleFrames = 600;
constexpr int PlayFrames = 16000;

// Once the booted game has settled, a frame allocates nothing: the frame passes, the UI's layout, the physics,
// the game's loops and their periodic rewards all reuse what they have. The auto-save encodes the document and
// is the one exception: what it allocates (under Game::SaveFull) is left out, the rest of its frame is not.
struct SteadyFrameTest : GameFixture, ::testing::WithParamInterface<game::GameplayType> {};

TEST_P(SteadyFrameTest, ASteadyFrameAllocatesNothing) {
    const game::GameplayType mode = GetParam();
    tw.store.SetString("save", eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1},"PL":{"Created":1},"GA":{"ActiveType":)" +
                                                 std::to_string(static_cast<int>(mode)) + "}}"));
    LoadScene();
    ASSERT_GT(RunStartUp(), 0);
    ASSERT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), mode);
    // The loading screen fades, the first notices pass, lazily grown buffers reach their size.
    Frames(SettleFrames);

    std::vector<std::string> allocating;
    int saveFrames = 0;
    int rewardFrames = 0;
    {
        UncountedLog lines(log);
        testing_support::AllocationStacks stacks;
        for (int frame = 0; frame < PlayFrames; ++frame) {
            const std::size_t first = lines.Count();
            stacks.Clear();
            const testing_support::AllocationCounter counter;
            Frames(1);
            const std::int64_t made = counter.Count();
            const bool saved = lines.AnySince(first, "Start SaveGame to string");
            saveFrames += saved ? 1 : 0;
            rewardFrames += lines.AnySince(first, "Experience +") ? 1 : 0;
            if (made == 0) continue;
            const std::vector<std::string> sites = stacks.Describe(6, saved ? "game::Game::SaveFull" : "");
            if (sites.empty()) continue;
            std::string what = std::to_string(made) + " allocations in frame " + std::to_string(tw.Frame()) +
                               " (" + std::to_string(tw.Frame() * dt) + " s):";
            for (const std::string& site : sites) what += "\n    " + site;
            allocating.push_back(what + lines.Since(first));
        }
    }
    EXPECT_GE(saveFrames, 7) << "fewer auto-saves than one every 30 seconds";
    EXPECT_GE(rewardFrames, 2) << "fewer experience rewards than one every 90 seconds";
    std::string report;
    for (std::size_t i = 0; i < allocating.size() && i < 20; ++i) report += allocating[i] + "\n";
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocated; the first of them:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Modes, SteadyFrameTest,
                         ::testing::Values(game::GameplayType::OverWater, game::GameplayType::UnderWater),
                         [](const auto& info) { return std::string(game::GameplayTypeName(info.param)); });

}  // namespace
