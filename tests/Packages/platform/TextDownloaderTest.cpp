/*
 * Runs the text downloader against a loopback server that can misbehave, and checks that each
 * outcome reaches the callback as a text, empty on failure. Answers wait in a queue of the network
 * system until RunPending is called, so the fixture plays the main thread by pumping that queue.
 * The time and size limits belong to the shared network system and are set before a downloader is
 * created.
 */
#include "Packages/zenk.game.network/Runtime/WebRequestTextDownloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "tests/support/LoopbackServer.h"

namespace {

using testing_support::LoopbackServer;

struct DownloaderFixture : ::testing::Test {
    LoopbackServer server;
    zenk::game::network::NetworkSystem network;
    zenk::game::core::EngineLogger logger;
    eng::LogCapture log;

    // The timeout and oversize cases run into these limits: 700 ms for a whole request and 16384
    // bytes for a body.
    DownloaderFixture() {
        network.HttpSettings().totalTimeoutMs = 700;
        network.HttpSettings().maxBodyBytes = 16 * 1024;
    }
    // Runs the main thread's side until the answer came, as frames would.
    template <class Pred>
    void PumpUntil(Pred done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            network.Answers()->RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Counts by the text of the line, whatever its level. The faults test separately requires that
    // no line has the level Error.
    int ErrorLines() const {
        int count = 0;
        for (const auto& text : log.Texts())
            if (text.starts_with("[WebRequestTextDownloader]. Error. ")) ++count;
        return count;
    }
};

TEST_F(DownloaderFixture, FaultsGiveAnEmptyTextAndOneErrorLine) {
    struct Case {
        const char* name;
        std::string url;
        std::string text;
        int errorLines;
    };
    const Case cases[] = {
        {"ok", server.Url("/json"), "{\"a\":1}", 0},
        {"404", server.Url("/not-found"), "", 1},
        {"500", server.Url("/server-error"), "", 1},
        {"timeout", server.Url("/slow"), "", 1},
        {"truncated", server.Url("/truncated"), "", 1},
        {"oversize", server.Url("/oversize"), "", 1},
        {"reset", server.ResetUrl(), "", 1},
        {"plain http elsewhere", "http://example.invalid/x", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is shared by all cases, and without this the error lines of earlier cases
        // would be counted again.
        log.Clear();
        auto downloader = network.CreateTextDownloader(&logger);
        // The optional tells "no answer yet" from an answer that is an empty text, which is what a
        // fault gives.
        std::optional<std::string> answer;
        downloader->DownloadText(c.url, [&](const std::string& text) { answer = text; });
        PumpUntil([&] { return answer.has_value(); });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.text);
        EXPECT_EQ(ErrorLines(), c.errorLines) << ::testing::PrintToString(log.Texts());
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, eng::LogLevel::Error);
    }
}

TEST_F(DownloaderFixture, AnswersArriveOnlyWhenTheMainThreadRunsThem) {
    auto downloader = network.CreateTextDownloader(&logger);
    std::optional<std::string> answer;
    downloader->DownloadText(server.Url("/text"), [&](const std::string& text) { answer = text; });
    // Nothing pumps during this wait, so even a finished download must not have reached the
    // callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(answer.has_value());
    PumpUntil([&] { return answer.has_value(); });
    EXPECT_EQ(answer, "hello");
}

TEST_F(DownloaderFixture, ASecondRequestTakesOverThePendingCallback) {
    auto downloader = network.CreateTextDownloader(&logger);
    int first = 0;
    std::vector<std::string> second;
    downloader->DownloadText(server.Url("/text"), [&](const std::string&) { ++first; });
    // A downloader holds one callback. This call replaces the first one while both requests go on,
    // so both answers arrive here: two texts for the second callback and none for the first.
    downloader->DownloadText(server.Url("/json"), [&](const std::string& text) { second.push_back(text); });
    PumpUntil([&] { return second.size() == 2; });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second.size(), 2u);
}

TEST_F(DownloaderFixture, AnAnswerForAGoneDownloaderIsDropped) {
    // Declared outside the block so that it outlives the downloader and a late callback would
    // still be seen.
    bool called = false;
    {
        auto downloader = network.CreateTextDownloader(&logger);
        downloader->DownloadText(server.Url("/text"), [&](const std::string&) { called = true; });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    network.Answers()->RunPending();
    EXPECT_FALSE(called);
}

}  // namespace
