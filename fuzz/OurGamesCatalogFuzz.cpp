#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"
#include "fuzz/FuzzCheck.h"

namespace {

struct QuietLogger : zenk::game::core::IGameLogger {
    void Log(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogError(const eng::SceneObject*, std::string_view) override {}
};

struct User : zenk::game::core::IUserSystem {
    bool HasUserId() const override { return true; }
    bool TryGetUserId(std::string& userId) const override {
        userId = "0f8fad5b-d9cb-469f-a165-70867728950e";
        return true;
    }
};

}  // namespace

// The downloaded catalog and then the reward server's answer, both from the input (split at the first NUL):
// never a crash; every game listed has a store link and is not this game, and every ready name is a game's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view catalog = input.substr(0, split);
    const std::string answer(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    QuietLogger logger;
    User user;
    zenk::game::our_games::OurGamesManager manager;
    manager.SetGameName("Undersea");
    manager.SetMainUrlPart("https://rewards.example/gametaskreward/");
    manager.SetTextRequest([&answer](const std::string&, std::function<void(bool, const std::string&)> done) {
        done(true, answer);
    });
    manager.Init(&logger, true, &user);
    manager.Container()->TryLoadFromJson(catalog);
    for (const auto& game : manager.Games())
        FUZZ_CHECK(!game.AndroidUrl.empty() && game.GameName != "Undersea");
    manager.AllowRewardTaskStatusQuery();
    manager.CheckingRewardTasksProgress();
    for (const std::string& name : manager.ReadyToCollectRewardGameNames()) {
        bool known = false;
        for (const auto& game : manager.Games())
            known |= zenk::game::our_games::OurGamesManager::CorrectGameName(game.GameName) == name;
        FUZZ_CHECK(known);
    }
    return 0;
}
