/*
 * Checks how the remote configuration combines the copy cached in a store with a fresh download:
 * which values it serves, what it writes back and whether it raises its event. Init makes the
 * cached values readable and PostStartGame starts the download. The answer takes effect when the
 * test runs the pending answers of the network system on its own thread, which is why the tests
 * poll after the start. Store and address are set before Init.
 */
#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/LoopbackServer.h"

namespace {

using zenk::game::remote_configuration::RemoteConfiguration;

// Online unless a test says otherwise, so the tests that leave it alone are never held back by the
// connection check.
struct FixedNetwork : zenk::game::core::INetworkChecker {
    bool online = true;
    bool IsInternetAvailable() const override { return online; }
};

TEST(RemoteConfigurationTest, DownloadOutcomes) {
    testing_support::LoopbackServer server;
    struct Case {
        const char* name;
        bool online;
        std::string path;    // appended to the server, before the platform suffix
        std::string answer;  // what "/config..." serves
        bool event;
        int value;           // GetInt("v", -1) after the event (or after the start when there is none)
        std::string stored;  // the store after it
    };
    // The cached 7, the downloaded 1 and the default -1 differ, so a result tells which of them
    // was served.
    const std::string cached = R"({"v":7})";
    // The event means that the download ended, not that it succeeded: it comes after a 404 too. A
    // 404 leaves the cached 7 in use. A body that arrives but is no filled JSON object drops the
    // values in memory, so GetInt falls back to -1, while the store keeps the old text. Only a
    // filled object replaces the store.
    const Case cases[] = {
        {"offline", false, "/config", R"({"v":1})", false, 7, cached},
        {"new object", true, "/config", R"({"v":1})", true, 1, R"({"v":1})"},
        {"404 keeps the cache", true, "/not-found", "", true, 7, cached},
        {"array", true, "/config", "[1,2]", true, -1, cached},
        {"empty object", true, "/config", "{}", true, -1, cached},
        {"malformed", true, "/config", R"({"v":)", true, -1, cached},
        {"html page", true, "/config", "<html><body>Sign in</body></html>", true, -1, cached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        eng::MemoryStore store;
        store.SetString(RemoteConfiguration::SAVE_KEY, cached);
        server.SetJson(c.answer);
        zenk::game::network::NetworkSystem network;
        zenk::game::core::EngineLogger logger;
        auto downloader = network.CreateTextDownloader(&logger);
        FixedNetwork checker;
        checker.online = c.online;
        // Init and SetStore take plain pointers and the test keeps ownership, so store, logger,
        // downloader and checker are declared earlier and outlive the configuration.
        RemoteConfiguration config;
        config.SetStore(&store);
        config.remoteUrl = server.Url(c.path);
        int events = 0;
        config.OnConfigDownloaded.Add([&] { ++events; });
        config.Init(&logger, downloader.get(), &checker);
        // The cache is served right after Init, before any download has started.
        EXPECT_EQ(config.GetInt("v", -1), 7);
        config.PostStartGame();
        // Waits at most 400 rounds of 5 ms, about two seconds. The offline case skips the loop
        // because no event is due.
        for (int i = 0; i < 400 && events == 0 && c.event; ++i) {
            network.Answers()->RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(events, c.event ? 1 : 0);
        EXPECT_EQ(config.GetInt("v", -1), c.value);
        EXPECT_EQ(store.GetString(RemoteConfiguration::SAVE_KEY), c.stored);
        // A second post-start (a cloud load) downloads nothing more.
        config.PostStartGame();
        // Gives an unwanted second download time to answer, and the pump after it would deliver
        // that answer and raise the count to 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        network.Answers()->RunPending();
        EXPECT_EQ(events, c.event ? 1 : 0);
    }
}

TEST(RemoteConfigurationTest, TheOverrideTakesThePlatformSuffixAndPlainHttpElsewhereIsRefused) {
    testing_support::LoopbackServer server;
    eng::MemoryStore store;
    zenk::game::network::NetworkSystem network;
    zenk::game::core::EngineLogger logger;
    auto downloader = network.CreateTextDownloader(&logger);
    FixedNetwork checker;
    {
        RemoteConfiguration config;
        config.SetStore(&store);
        // Both addresses are set, and the path the server receives shows that the override was
        // used.
        config.remoteUrl = "https://unused.example/games/remote_configs";
        config.overridenRemoteUrl = server.Url("/config/games/remote_configs");
        int events = 0;
        config.OnConfigDownloaded.Add([&] { ++events; });
        config.Init(&logger, downloader.get(), &checker);
        config.PostStartGame();
        for (int i = 0; i < 400 && events == 0; ++i) {
            network.Answers()->RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(server.LastPath(), "/config/games/remote_configs_android");
    }
    {
        eng::LogCapture log;
        RemoteConfiguration config;
        config.SetStore(&store);
        config.remoteUrl = "http://games.example.org/games/remote_configs";
        int events = 0;
        config.OnConfigDownloaded.Add([&] { ++events; });
        config.Init(&logger, downloader.get(), &checker);
        config.PostStartGame();
        // The refusal happens inside PostStartGame, so nothing has to be pumped before the check.
        // The logged address already ends in "_android": the suffix is added before the address is
        // judged.
        EXPECT_EQ(events, 0);
        EXPECT_TRUE(log.Contains(
            "[RemoteConfiguration]. Refused address: only https is allowed: "
            "http://games.example.org/games/remote_configs_android"));
    }
}

TEST(RemoteConfigurationTest, NoAddressMeansNoDownloadAndTheCacheServes) {
    eng::MemoryStore store;
    store.SetString(RemoteConfiguration::SAVE_KEY, R"({"PreRegPromoOn":true,"rate_us_question":"Like it?"})");
    FixedNetwork checker;
    zenk::game::core::EngineLogger logger;
    RemoteConfiguration config;
    config.SetStore(&store);
    int events = 0;
    config.OnConfigDownloaded.Add([&] { ++events; });
    // A null downloader is accepted here because no address is set, although the checker reports a
    // connection.
    config.Init(&logger, nullptr, &checker);
    config.PostStartGame();
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(config.GetBool("PreRegPromoOn", false));
    EXPECT_EQ(config.GetString("rate_us_question", ""), "Like it?");
    // The cached text lacks this key, so the caller's default comes back.
    EXPECT_EQ(config.GetInt("PreRegPromoReward", 5), 5);
}

}  // namespace
