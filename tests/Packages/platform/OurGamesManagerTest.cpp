/*
 * Checks how the our-games manager tracks reward tasks, with the user, the catalog and the reward
 * server all supplied by the test. A status request is answered inside the very call that makes
 * it, so lists, events and log lines can be checked as soon as that call returns. The usual path
 * is to load a saved section, query, and then read the ready and collected lists, which hold names
 * without blanks: "Game One" becomes "GameOne". A query needs permission first, so the order of
 * the allowing and asking calls matters. Catalog errors, store links and the saved form have tests
 * of their own.
 */
#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "engine/core/Log.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using zenk::game::our_games::GameData;
using zenk::game::our_games::OurGamesManager;
using zenk::game::our_games::RewardTaskStatus;
using Names = std::vector<std::string>;

// An empty id stands for a user without an identifier, and both methods then return false. Only
// TryGetUserId is counted, which lets a test prove that the id was not even read.
struct FakeUser : zenk::game::core::IUserSystem {
    std::string id;
    mutable int asks = 0;
    bool HasUserId() const override { return !id.empty(); }
    bool TryGetUserId(std::string& userId) const override {
        ++asks;
        userId = id;
        return !id.empty();
    }
};

// Two of the four entries survive loading: "Undersea" is the running game itself and "No Link" has
// no AndroidUrl. The blank in "android, ios" must stay, because the tests expect the platform name
// " ios" from it.
constexpr const char* Catalog = R"({"GamesCount":4,
  "Game0":{"GameName":"Undersea","AndroidUrl":"https://store.example/undersea"},
  "Game1":{"GameName":"Game One","ImagePath":"images/GameOne.png","AndroidUrl":"https://store.example/one",
           "RewardTaskAvailable":"android, ios","RewardTaskLocalizations":{"en":"Reach level 5"}},
  "Game2":{"GameName":"Game Two","ImagePath":"images/GameTwo.png","AndroidUrl":"https://store.example/two?id=2",
           "RewardTaskAvailable":"android"},
  "Game3":{"GameName":"No Link","ImagePath":"images/NoLink.png"}})";

// The manager with the catalog loaded and the reward server answered by the test: each request is kept and
// answered at once with `answerOk` and `answer`.
struct Manager {
    // As the first member, the capture is in place before the manager is built and before Init
    // logs anything.
    eng::LogCapture log;
    zenk::game::core::EngineLogger logger;
    FakeUser user;
    OurGamesManager manager;
    std::vector<std::string> requests;
    bool answerOk = true;
    std::string answer;
    int events = 0;

    // The container is filled only after Init. The event counter is attached last, so it counts
    // what later queries raise and nothing from the setup. The catalog check is an EXPECT because
    // the ASSERT macros can't be used in a constructor.
    explicit Manager(std::string userId = "0f8fad5b-d9cb-469f-a165-70867728950e") {
        user.id = std::move(userId);
        manager.SetGameName("Undersea");
        manager.SetMainUrlPart("https://rewards.example/gametaskreward/");
        // This lambda and the event handler below hold `this`, so a Manager must stay where it was
        // built: a copy or a move would leave them pointing at the old object.
        manager.SetTextRequest(
            [this](const std::string& url, std::function<void(bool, const std::string&)> done) {
                requests.push_back(url);
                done(answerOk, answer);
            });
        manager.Init(&logger, true, &user);
        EXPECT_TRUE(manager.Container()->TryLoadFromJson(Catalog));
        manager.CheckRewardTaskStatusCompletedEvent.Add([this] { ++events; });
    }
    // A failed ASSERT leaves only this helper, and the calling test goes on with nothing loaded.
    // The map is a local, so the pointer is good only during the call.
    void Load(const std::string& json) {
        auto map = dj::DictionaryJsonSerializer::DictionaryToJson(std::string_view(json));
        ASSERT_TRUE(map.has_value());
        manager.LoadFromDictionary(&*map);
    }
    // The answer is set first because it is delivered before the last call returns. Permission
    // comes before the check, which would otherwise only log and wait. With no check waiting, the
    // allowing call sends nothing, so one Query makes one request and at most one event.
    void Query(std::string text, bool ok = true) {
        answer = std::move(text);
        answerOk = ok;
        manager.AllowRewardTaskStatusQuery();
        manager.CheckingRewardTasksProgress();
    }
    // Starts as Collected so that a status left unwritten would stand out where NotSupported or
    // TaskNotStarted is expected.
    RewardTaskStatus Status(const std::string& name, const std::string& platform) {
        RewardTaskStatus status = RewardTaskStatus::Collected;
        const GameData* game = nullptr;
        manager.GetGameRewardTaskStatus(name, platform, status, game);
        return status;
    }
};

TEST(OurGamesManagerTest, TheCatalogLeavesOutThisGameAndGamesWithoutALink) {
    Manager m;
    // An ASSERT, because the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(m.manager.Games().size(), 2u);
    EXPECT_EQ(m.manager.Games()[0].GameName, "Game One");
    EXPECT_EQ(m.manager.Games()[1].GameName, "Game Two");
    // Split at every comma with nothing trimmed.
    EXPECT_EQ(m.manager.Games()[0].RewardTaskAvailablePlatfors, (Names{"android", " ios"}));
    EXPECT_TRUE(m.log.Contains("[GamesDataContainer]. Loading is finished"));
}

TEST(OurGamesManagerTest, ServerAnswersChangeTheReadyList) {
    struct Case {
        const char* what;
        std::string saved;  // the "OU" section loaded first
        std::string answer;
        bool ok;
        // Both lists are compared in order and in the form without blanks.
        Names ready;
        Names collected;
        int events;
        // Null skips the log check for that case.
        const char* logLine;
    };
    // Names lose their whitespace before they are compared. "Game Two,GameTwo" gives GameTwo
    // twice, which the saved list already has, so one entry remains. "Game One" with GameOne
    // already collected adds nothing to the ready list. A successful answer raises the event even
    // if it is empty or names no known game, while a failed download raises none and keeps the
    // saved list.
    const std::vector<Case> cases = {
        {"two games",
         "{}",
         "Game One,Game Two",
         true,
         {"GameOne", "GameTwo"},
         {},
         1,
         "[OurGamesManager]. GetStatusRoutine. isSuccess: True. Result data: Game One,Game Two"},
        {"collected stays collected",
         R"({"Collected":"GameOne"})",
         "Game One",
         true,
         {},
         {"GameOne"},
         1,
         nullptr},
        {"already ready is not added twice",
         R"({"ReadyToCollect":"GameTwo"})",
         "Game Two,GameTwo",
         true,
         {"GameTwo"},
         {},
         1,
         nullptr},
        {"empty answer still raises the event", "{}", "", true, {}, {}, 1, nullptr},
        {"blanks, tabs and line ends around the parts",
         "{}",
         " Game One\r\n,\tGame Two \n",
         true,
         {"GameOne", "GameTwo"},
         {},
         1,
         nullptr},
        {"a name no game carries",
         "{}",
         "Game Nine",
         true,
         {},
         {},
         1,
         "[OurGamesManager]. Wrong game name: GameNine. gameString: Game Nine"},
        {"letter case counts",
         "{}",
         "game one",
         true,
         {},
         {},
         1,
         "[OurGamesManager]. Wrong game name: gameone. gameString: game one"},
        {"a failed download changes nothing",
         R"({"ReadyToCollect":"GameTwo"})",
         "timeout",
         false,
         {"GameTwo"},
         {},
         0,
         "[OurGamesManager]. GetStatusRoutine. isSuccess: False. Result data: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case, so lists, event count and log don't carry over from the
        // case before.
        Manager m;
        m.Load(c.saved);
        m.Query(c.answer, c.ok);
        EXPECT_EQ(m.manager.ReadyToCollectRewardGameNames(), c.ready);
        EXPECT_EQ(m.manager.CollectedRewardGameNames(), c.collected);
        EXPECT_EQ(m.events, c.events);
        if (c.logLine) EXPECT_TRUE(m.log.Contains(c.logLine)) << ::testing::PrintToString(m.log.Texts());
    }
}

TEST(OurGamesManagerTest, StatusFollowsTheUserThePlatformAndTheLists) {
    Manager m;
    m.Load(R"({"ReadyToCollect":"GameOne"})");
    // The name with its blank and the name without it both reach the same game.
    EXPECT_EQ(m.Status("Game One", "android"), RewardTaskStatus::ReadyToCollect);
    EXPECT_EQ(m.Status("GameOne", "android"), RewardTaskStatus::ReadyToCollect);
    // The blank after the comma stays, so " ios" never matches a platform name.
    EXPECT_EQ(m.Status("Game One", "ios"), RewardTaskStatus::NotSupported);
    EXPECT_EQ(m.Status("Game One", " ios"), RewardTaskStatus::ReadyToCollect);
    // Game Two is offered on android and stands in neither list, which is what makes it
    // TaskNotStarted. On a platform outside its own list the same game is NotSupported.
    EXPECT_EQ(m.Status("Game Two", "android"), RewardTaskStatus::TaskNotStarted);
    EXPECT_EQ(m.Status("Game Two", "Dummy"), RewardTaskStatus::NotSupported);
    EXPECT_EQ(m.Status("Game Nine", "android"), RewardTaskStatus::NotSupported);
    EXPECT_TRUE(m.log.Contains("[OurGamesManager]. Game 'Game Nine' is not exist"));
    EXPECT_TRUE(m.manager.HasNotCompletedTasks("android"));
    EXPECT_FALSE(m.manager.HasNotCompletedTasks("Dummy"));

    // This works because GameOne is in the ready list. The name is passed with its blank but
    // stored without it.
    m.manager.SetRewardCollected("Game One");
    EXPECT_EQ(m.Status("Game One", "android"), RewardTaskStatus::Collected);
    EXPECT_EQ(m.manager.CollectedRewardGameNames(), Names{"GameOne"});
    EXPECT_TRUE(m.manager.HasNotCompletedTasks("android"));  // Game Two is still to do
}

TEST(OurGamesManagerTest, WithoutAUserIdNothingIsSupportedAndNothingIsAsked) {
    Manager m("");
    m.Load(R"({"ReadyToCollect":"GameOne"})");
    // The missing user id wins over the saved lists: Game One is NotSupported although it was
    // loaded as ready to collect.
    EXPECT_EQ(m.Status("Game One", "android"), RewardTaskStatus::NotSupported);
    EXPECT_EQ(m.Status("Game Two", "android"), RewardTaskStatus::NotSupported);
    EXPECT_FALSE(m.manager.HasNotCompletedTasks("android"));
    // Permission is given here, so it is the missing id that stops the query. No request is made
    // and therefore no event is raised.
    m.Query("Game Two");
    EXPECT_TRUE(m.requests.empty());
    EXPECT_TRUE(m.log.Contains("[OurGamesManager]. Not user id"));
    EXPECT_EQ(m.events, 0);
}

TEST(OurGamesManagerTest, ACollectBeforeReadyOnlyLogs) {
    Manager m;
    m.Load(R"({"Collected":"GameOne"})");
    // GameTwo is not in the ready list, so the call leaves both lists as they were loaded. The log
    // shows the name without its blank.
    m.manager.SetRewardCollected("Game Two");
    EXPECT_TRUE(m.log.Contains("[OurGamesManager]. Game name 'GameTwo' is not ready to collect reward"));
    EXPECT_TRUE(m.manager.ReadyToCollectRewardGameNames().empty());
    EXPECT_EQ(m.manager.CollectedRewardGameNames(), Names{"GameOne"});
    EXPECT_FALSE(m.manager.CanCollectReward("Game Two"));
}

TEST(OurGamesManagerTest, TheQueryWaitsForThePrivacyPolicyAndEncodesTheUserId) {
    // The id holds characters that have a meaning in an address. The blank becomes %20, & becomes
    // %26, = becomes %3D and / becomes %2F. A bare & would end the user_id value after "a b".
    Manager m("a b&c=d/e");
    m.answer = "Game One";
    // Asked before permission, the manager doesn't read the user id at all. It remembers the ask,
    // so the allowing call below sends the request at once.
    m.manager.CheckingRewardTasksProgress();
    EXPECT_TRUE(m.requests.empty());
    EXPECT_EQ(m.user.asks, 0);
    EXPECT_TRUE(m.log.Contains("[OurGamesManager]. The reward task status waits for the privacy policy"));
    m.manager.AllowRewardTaskStatusQuery();
    ASSERT_EQ(m.requests.size(), 1u);
    EXPECT_EQ(m.requests[0],
              "https://rewards.example/gametaskreward/tasks_status.php?user_id=a%20b%26c%3Dd%2Fe");
    EXPECT_EQ(m.manager.ReadyToCollectRewardGameNames(), Names{"GameOne"});
    // Allowing again asks nothing more; the next ask comes with the next catalog run.
    m.manager.AllowRewardTaskStatusQuery();
    EXPECT_EQ(m.requests.size(), 1u);
}

TEST(OurGamesManagerTest, AnAddressThatIsNotHttpsIsNeverAsked) {
    Manager m;
    // Replaces the https address set by the constructor. User, permission and answer are all in
    // order, so only the scheme can stop the query, and it does so before the request function is
    // called.
    m.manager.SetMainUrlPart("http://rewards.example/gametaskreward/");
    m.Query("Game One");
    EXPECT_TRUE(m.requests.empty());
    EXPECT_TRUE(m.manager.ReadyToCollectRewardGameNames().empty());
}

TEST(OurGamesManagerTest, OuRoundTripKeepsEveryKeyAndEmptyNames) {
    struct Case {
        const char* what;
        std::string section;
    };
    // The saved text is compared character by character, so these sections must have their keys in
    // the order in which they are written and no blanks between them.
    const std::vector<Case> cases = {
        {"defaults write nothing", "{}"},
        {"every key",
         R"({"Reported":1,"ReportedId":"id-1","ReadyToCollect":"GameOne","Collected":"GameTwo,GameThree"})"},
        {"two commas keep an empty name", R"({"ReadyToCollect":"GameOne,,GameTwo"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Manager m;
        m.Load(c.section);
        // A section that holds only defaults is written as an empty text and not as "{}".
        EXPECT_EQ(dj::DictionaryJsonSerializer::DictionaryToJson(m.manager.SaveToDictionary()),
                  c.section == "{}" ? "" : c.section);
    }
    Manager m;
    m.Load(R"({"ReadyToCollect":"GameOne,,GameTwo"})");
    // Splitting at both commas gives three names with an empty one in the middle. Dropping it
    // would make the saved text differ from the loaded one.
    EXPECT_EQ(m.manager.ReadyToCollectRewardGameNames(), (Names{"GameOne", "", "GameTwo"}));
    // A missing section reads as the defaults.
    m.manager.LoadFromDictionary(nullptr);
    EXPECT_TRUE(m.manager.ReadyToCollectRewardGameNames().empty());
}

TEST(OurGamesManagerTest, StoreLinksCarryThisGamesReferrer) {
    GameData game;
    // This address already has a query, so the referrer is joined with &; the address without one
    // further down gets a ? instead. The = and & inside the referrer are encoded as %3D and %26,
    // which keeps it one value of the outer address. Blanks in the game name become underscores.
    game.AndroidUrl = "https://store.example/apps/details?id=example.one";
    EXPECT_EQ(game.GetUrl("Veri Duza Vav"),
              "https://store.example/apps/details?id=example.one"
              "&referrer=utm_source%3Dmy_games%26utm_medium%3DVeri_Duza_Vav");
    game.AndroidUrl = "https://store.example/one";
    EXPECT_EQ(game.GetUrl("A&B"),
              "https://store.example/one?referrer=utm_source%3Dmy_games%26utm_medium%3DA%26B");
}

TEST(OurGamesManagerTest, ABrokenCatalogIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The expected text is only the start of the log line, since a parser message may follow, as
    // in the malformed case. In the last case GamesCount is 2 but only Game0 is there: the missing
    // Game1 refuses the whole catalog, although Game0 is complete.
    const std::vector<Case> cases = {
        {"empty", "", "[GamesDataContainer]. saveJson is empty"},
        {"not an object", "[1,2]", "[GamesDataContainer]. data is null"},
        {"malformed", R"({"GamesCount":)", "[GamesDataContainer]. Load exception: "},
        {"a missing game", R"({"GamesCount":2,"Game0":{"GameName":"A","AndroidUrl":"https://a.example/"}})",
         "[GamesDataContainer]. Load exception: the key 'Game1' is not in the catalog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::LogCapture log;
        zenk::game::core::EngineLogger logger;
        zenk::game::our_games::GamesDataContainer catalog("Undersea", &logger);
        EXPECT_FALSE(catalog.TryLoadFromJson(c.text));
        EXPECT_FALSE(catalog.IsSuccessLoaded);
        bool found = false;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. Only lines of error level are looked at.
        for (const std::string& line : log.Texts(eng::LogLevel::Error)) found |= line.rfind(c.error, 0) == 0;
        EXPECT_TRUE(found) << ::testing::PrintToString(log.Texts());
    }
}

}  // namespace
