#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "engine/core/Base64.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// Once the booted game has settled, a frame allocates nothing: the frame passes, the UI's layout, the physics
// and the game's loops all reuse what they have. The auto-save (every 30 seconds) encodes the document and is
// the one exception; its frames are known by its log lines.
struct SteadyFrameTest : GameFixture, ::testing::WithParamInterface<game::GameplayType> {
    int SaveLines() const {
        int count = 0;
        for (const auto& text : log.Texts())
            if (text.find("SaveGame") != std::string::npos) ++count;
        return count;
    }
};

TEST_P(SteadyFrameTest, ASteadyFrameAllocatesNothing) {
    const game::GameplayType mode = GetParam();
    tw.store.SetString("save", eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1},"PL":{"Created":1},"GA":{"ActiveType":)" +
                                                 std::to_string(static_cast<int>(mode)) + "}}"));
    LoadScene();
    ASSERT_GT(RunStartUp(), 0);
    ASSERT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), mode);
    // The loading screen fades, the first notices pass, lazily grown buffers reach their size.
    Frames(600);
    std::vector<std::string> allocating;
    int saveFrames = 0;
    // Past an auto-save, so that its frames are seen to be the only ones that allocate.
    for (int frame = 0; frame < 2400; ++frame) {
        const int saves = SaveLines();
        const std::size_t lines = log.Texts().size();
        const testing_support::AllocationCounter counter;
        Frames(1);
        const std::int64_t made = counter.Count();
        if (SaveLines() != saves) {
            ++saveFrames;
            continue;
        }
        if (made == 0) continue;
        std::string what = std::to_string(made) + " allocations in frame " + std::to_string(tw.Frame());
        const auto texts = log.Texts();
        for (std::size_t i = lines; i < texts.size(); ++i) what += "; logged: " + texts[i];
        allocating.push_back(what);
    }
    EXPECT_GT(saveFrames, 0) << "no auto-save in 37 seconds of play";
    EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
}

INSTANTIATE_TEST_SUITE_P(Modes, SteadyFrameTest,
                         ::testing::Values(game::GameplayType::OverWater, game::GameplayType::UnderWater),
                         [](const auto& info) { return std::string(game::GameplayTypeName(info.param)); });

}  // namespace
