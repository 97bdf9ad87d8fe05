/*
 * Follows analytics events from the game's calls to the place they are delivered. Events logged
 * before the system is ready wait in a queue, and PostInit runs the check that makes it ready and
 * sends them in order; advertisement revenue does not wait and is lost if it comes too early. The
 * first tests run the system alone in a small world, with a sink that writes each event into a
 * list, so the sink has to be set before PostInit. The last one runs the real program on scenarios
 * and reads the event file it leaves behind.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/DataFolderService.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using game::AdEventSave;
using game::AnalyticsSystem;

// What reached the sink, one line per event: "name: parameter=value, ...".
struct RecordingSink : game::AnalyticsSink {
    // Guards the list, because revenue can be reported from a thread other than the test's.
    std::mutex mutex;
    // Borrowed from the fixture, and to be set before the first event, since Send writes through
    // it.
    std::vector<std::string>* lines = nullptr;
    bool Send(std::string_view name, const std::vector<game::AnalyticsParameter>& parameters) override {
        std::string line(name);
        line += ":";
        for (const auto& parameter : parameters) {
            line += " " + parameter.name + "=";
            // A value holds either text or a double. Doubles are written by to_string with six
            // decimals, so 0.25 becomes 0.250000 in the expected lines.
            if (const auto* text = std::get_if<std::string>(&parameter.value))
                line += *text;
            else
                line += std::to_string(std::get<double>(parameter.value));
        }
        // The line is built from locals, so the lock is needed just for the shared list.
        std::lock_guard lock(mutex);
        lines->push_back(line);
        return true;
    }
};

struct AnalyticsFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    AnalyticsSystem* analytics = nullptr;
    std::vector<std::string> sent;

    // Adding the component does not make it ready; each test chooses when the check runs.
    AnalyticsFixture() {
        eng::SceneObject& object = tw.world.CreateObject("Analytics");
        analytics = &object.AddComponent<AnalyticsSystem>();
    }
    // The system owns the sink, while the lines land in the fixture's list, where the test can
    // read them.
    void WithSink() {
        auto sink = std::make_unique<RecordingSink>();
        sink->lines = &sent;
        analytics->SetSink(std::move(sink));
    }
};

TEST_F(AnalyticsFixture, EventsBeforeTheSinkIsReadyGoOutInOrderOnceItIsAndTheQueueEmpties) {
    WithSink();
    analytics->LogGameEvent("DeathsCount", "1");
    analytics->LogGameScreenEvent("MiniTutor_Show");
    analytics->ConsumeKeyAnalyticsEvent("Continue After Death");
    EXPECT_TRUE(sent.empty());
    // The placement is already in its sent form while it waits, so the rewriting happens when the
    // event is logged and not when it goes out. The values of plain game events stay as given.
    EXPECT_EQ(analytics->NotSentEvents(), (std::vector<AdEventSave>{{"Game", "DeathsCount", "1"},
                                                                     {"Game", "Screen", "MiniTutor_Show"},
                                                                     {"game_keys", "consume_keys", "continue_after_death"}}));
    analytics->PostInit();  // no dispatcher in this world: the check answers at once
    EXPECT_TRUE(analytics->IsReady());
    EXPECT_TRUE(analytics->NotSentEvents().empty());
    // The system is ready now, so this one skips the queue and must come after the three that
    // waited.
    analytics->LogGameEvent("Level Up", "2");
    EXPECT_EQ(sent, (std::vector<std::string>{"Game: DeathsCount=1", "Game: Screen=MiniTutor_Show",
                                              "game_keys: consume_keys=continue_after_death", "Game: Level Up=2"}));
}

TEST_F(AnalyticsFixture, PlacementsAreSentInLowerCaseWithUnderscores) {
    enum class Kind { Get, Consume, RandomItem, RewardedAd };
    struct Case {
        Kind kind;
        const char* value;
        const char* line;
    };
    // Only the value is rewritten: spaces become underscores and capitals become small, while the
    // parameter name keeps its form, as show_Ad does.
    const std::vector<Case> cases = {
        {Kind::Get, "Boosters Window_Ads", "game_keys: get_keys=boosters_window_ads"},
        {Kind::Get, "OurGames Task", "game_keys: get_keys=ourgames_task"},
        {Kind::Consume, "Factory slot speed up_Copper Ore", "game_keys: consume_keys=factory_slot_speed_up_copper_ore"},
        {Kind::RandomItem, "Med Kit", "game_keys: consume_for_random_item=med_kit"},
        {Kind::RewardedAd, "Add Key Ads", "rewarded_ads: show_Ad=add_key_ads"},
    };
    WithSink();
    analytics->PostInit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        switch (c.kind) {
            case Kind::Get: analytics->GettingKeyAnalyticsEvent(c.value); break;
            case Kind::Consume: analytics->ConsumeKeyAnalyticsEvent(c.value); break;
            case Kind::RandomItem: analytics->RandomAdItemConsumeKeyAnalyticsEvent(c.value); break;
            case Kind::RewardedAd: analytics->ShowRewardedAdAnalyticsEvent(c.value); break;
        }
        // Stops here when nothing arrived, as back() on an empty vector is undefined.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), c.line);
    }
}

TEST_F(AnalyticsFixture, RevenueIsDroppedBeforeTheSinkIsReadyAndSentTwiceAfter) {
    WithSink();
    analytics->LogAdsRevenueEvent("AppLovin", "AdMob", "unit-1", "REWARDED", 0.25);
    // The revenue is not in the queue either, so becoming ready later cannot bring it back.
    EXPECT_TRUE(analytics->NotSentEvents().empty());
    EXPECT_TRUE(log.Contains("AnalyticsSystem. The analytics sink is not initialised; the revenue is dropped"));
    analytics->PostInit();
    EXPECT_TRUE(sent.empty());
    // From another thread, as the advertisement layer reports it.
    std::thread([this] { analytics->LogAdsRevenueEvent("AppLovin", "AdMob", "unit-1", "REWARDED", 0.25); }).join();
    const std::string parameters =
        " ad_platform=AppLovin ad_source=AdMob ad_unit_name=unit-1 ad_format=REWARDED currency=USD value=0.250000";
    // One report gives two events with the same parameters under different names. The thread was
    // joined first, so the list is complete and can be read without the mutex.
    EXPECT_EQ(sent, (std::vector<std::string>{"AdsRevenue:" + parameters, "ad_impression:" + parameters}));
}

TEST_F(AnalyticsFixture, AFailedCheckSendsNothingAndKeepsEveryEvent) {
    WithSink();
    analytics->LogGameEvent("CraftsCount", "1");
    // Gives the check's answer directly, with a failure in place of what PostInit would find.
    analytics->OnDependencyStatus("missing");
    EXPECT_TRUE(log.Contains("AnalyticsSystem. Could not resolve all dependencies: missing"));
    EXPECT_FALSE(analytics->IsReady());
    analytics->LogGameEvent("CraftsCount", "2");
    analytics->LogAdsRevenueEvent("p", "n", "u", "f", 1.0);
    EXPECT_TRUE(sent.empty());
    // The two game events, one from before the failure and one from after it; the revenue between
    // them and the end is not queued.
    EXPECT_EQ(analytics->NotSentEvents().size(), 2u);
}

TEST_F(AnalyticsFixture, WithoutAFolderTheEventsStayInMemoryAndWithOneTheyAreJsonLines) {
    // No sink was set and this world has no data folder, so the system has nowhere to write and
    // stays unready.
    analytics->PostInit();
    EXPECT_FALSE(analytics->IsReady());
    EXPECT_TRUE(log.Contains("AnalyticsSystem. No data folder: the events stay in memory"));

    eng::test::TempFolder folder;
    testing_support::TestWorld other;
    // Has to be set before PostInit, which is where the system looks for the folder and opens its
    // own way out to the file.
    other.world.Service<eng::DataFolderService>().root = folder.Path();
    AnalyticsSystem& withFolder = other.world.CreateObject("Analytics").AddComponent<AnalyticsSystem>();
    // Logged before the system is ready, so it reaches the file through the queue. The quotes in
    // the value must come out escaped, or the line would not be valid JSON.
    withFolder.LogGameEvent("CraftedItem", "Fins \"v2\"");
    withFolder.PostInit();
    withFolder.LogGameEvent("QuestCompleted", "3");
    std::ifstream file(folder.Path() / "analytics.jsonl");
    std::vector<std::string> lines;
    // Compares each line from its event on and leaves out what stands before. A line without an
    // event makes substr throw, which fails the test.
    for (std::string line; std::getline(file, line);) lines.push_back(line.substr(line.find(",\"event\"")));
    EXPECT_EQ(lines, (std::vector<std::string>{R"(,"event":"Game","parameters":{"CraftedItem":"Fins \"v2\""}})",
                                               R"(,"event":"Game","parameters":{"QuestCompleted":"3"}})"}));
}

}  // namespace

#include "tests/support/GameFixture.h"
#include "tests/support/RunProgram.h"

namespace {

// The game itself, headless on a data folder of its own: a fresh start's gates and a death, and a craft.
TEST(AnalyticsSession, AHeadlessSessionWritesItsEventsToTheDataFolder) {
    eng::test::TempFolder folder;
    const auto scenarios = testing_support::SourceDir() / "tests" / "scenarios";
    // Each scenario gets a data folder of its own, so the events of one run cannot satisfy the
    // checks of the other.
    for (const char* scenario : {"fresh_start.scenario", "craft_research.scenario"}) {
        SCOPED_TRACE(scenario);
        const testing_support::ProgramRun run = testing_support::RunProgram(
            {UNDERSEA_EXECUTABLE, "--headless", "--data-dir", (folder.Path() / scenario).string(), "--script",
             (scenarios / scenario).string()},
            folder.Path() / "out.txt", {.variables = {"UNDERSEA_URL_LAUNCHER=none"}});
        ASSERT_TRUE(run.finished);
        // Shows the last 2000 characters on failure: 5000 characters are printed from 3000 on. The
        // comparison keeps a shorter output from wrapping below zero.
        EXPECT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
    }
    // Joins the events of a run into one string for searching. A file that is not there gives an
    // empty string, so the searches below fail.
    auto events = [&](const char* scenario) {
        std::ifstream file(folder.Path() / scenario / "analytics.jsonl");
        std::string all;
        for (std::string line; std::getline(file, line);) all += line.substr(line.find(",\"event\"")) + "\n";
        return all;
    };
    const std::string fresh = events("fresh_start.scenario");
    // Each text must appear somewhere in the run; their order and any other events between them
    // are not checked.
    for (const char* expected : {R"("parameters":{"PrivacyPolicy":"Accept"})", R"("parameters":{"Screen":"MiniTutor_Close"})",
                                 R"("parameters":{"Screen":"CharacterCreation_Close"})", R"("parameters":{"DeathsCount":"1"})",
                                 R"("event":"game_keys","parameters":{"consume_keys":"continue_after_death"})",
                                 R"("parameters":{"ContinueAfterDeathsCount":"1"})"}) {
        EXPECT_NE(fresh.find(expected), std::string::npos) << expected << "\n" << fresh;
    }
    const std::string craft = events("craft_research.scenario");
    EXPECT_NE(craft.find(R"("parameters":{"CraftsCount":"1"})"), std::string::npos) << craft;
    // The item's name is left open, so the scenario may craft something else without breaking
    // this.
    EXPECT_NE(craft.find(R"("parameters":{"CraftedItem":)"), std::string::npos) << craft;
}

}  // namespace
