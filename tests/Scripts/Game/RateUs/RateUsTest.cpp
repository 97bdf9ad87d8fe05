/*
 * Drives the rate-us offer in a fully booted game: when the window opens, where a rating goes, and
 * how the window's controls react. The fixture's Boot loads the scene, plugs in a platform service
 * whose answer the test picks, runs the start-up and then looks up the system and window that the
 * tests work on. Results are read from the captured log, the saved dictionary and loopback servers
 * that remember a request body. A game that has been rated takes no second rating, so tests over
 * several ratings boot a fresh run for each case.
 */
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/RateUs/RateUsStarsView.h"
#include "Scripts/Game/RateUs/RateUsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/RateUsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Native/NativeService.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TlsLoopbackServer.h"

namespace {

using game::GameplayType;

// A platform that lets the player rate, or not.
struct RatingService : game::NativeService {
    bool allowed = true;
    explicit RatingService(bool allowed) : allowed(allowed) {}
    std::string Name() const override { return "RatingService"; }
    bool IsAvailable() const override { return true; }
    bool IsRateAllowed() const override { return allowed; }
};

// Ends in a slash because Node appends the child path to it: "rateButton" becomes
// ".../RateUsWindow/panel/rateButton".
constexpr const char* Window = "Game/UISystem/RootCanvas/WindowsSystem/RateUsWindow/panel/";

struct RateUsFixture : testing_support::GameFixture {
    game::RateUsSystem* rateUs = nullptr;
    game::RateUsWindow* window = nullptr;
    // Read once, inside Boot, so a test that wants a refusing platform has to change it before
    // that call.
    bool rateAllowed = true;

    // With this launcher the store page is logged as "OpenURL. Not opened (no launcher): ..." and
    // no browser starts, which gives the tests a line to look for. The last argument overwrites a
    // value already set in the environment.
    RateUsFixture() { setenv("UNDERSEA_URL_LAUNCHER", "none", 1); }
    // The services are replaced between loading and start-up: the native system is reached through
    // the game, which the scene brings, and the start-up should already meet the test platform.
    // Both rateUs and window stay null until this has run.
    void Boot() {
        LoadScene();
        std::vector<std::unique_ptr<game::NativeService>> services;
        services.push_back(std::make_unique<RatingService>(rateAllowed));
        game->GetNativeSystem()->SetServices(std::move(services));
        RunStartUp();
        PassStartGates();
        rateUs = game->GetRateUsSystem();
        window = game->GetUI()->GetWindowsSystem()->GetRateUsWindow();
    }
    // Raises the event directly instead of moving the player, so a test can try any pair of
    // previous and next gameplay.
    void Switched(GameplayType previous, GameplayType next) {
        game->GetGameplaySwitchingSystem()->GameplaySwitchedEvent2.Raise(previous, next);
    }
    eng::SceneObject* Node(const std::string& path) { return tw.world.Find(Window + path); }
    // A path that finds no node counts as not shown, just like a node that is there but inactive.
    bool Shown(const std::string& path) {
        eng::SceneObject* node = Node(path);
        return node && node->ActiveInHierarchy();
    }
    bool RateEnabled() { return Node("rateButton")->GetComponent<eng::Button>()->IsInteractable(); }
    // Presses and releases pointer 0 on the node, with a frame after each so that the UI handles
    // the press before the release arrives. A failed ASSERT leaves only this helper; the calling
    // test records the failure and goes on without the tap.
    void Tap(const std::string& path) {
        eng::SceneObject* node = Node(path);
        ASSERT_NE(node, nullptr) << path;
        eng::Vector2 point{0.0f};
        ASSERT_TRUE(tw.world.Service<eng::UiTree>().FindPressPoint(*node, point)) << path << " is out of reach";
        tw.world.Service<eng::Input>().PointerDown(0, point);
        Frames(1);
        tw.world.Service<eng::Input>().PointerUp(0, point);
        Frames(1);
    }
    void TypeReview(const std::string& text) {
        Node("reviewObject/reviewInputField")->GetComponent<eng::TextField>()->SetText(text);
    }
    // Frames until a line arrives from the upload's worker (through the main-thread answers).
    bool WaitForLine(const std::string& prefix) {
        // At most 400 rounds of 5 ms, so a missing line costs about two seconds plus the frames.
        // The log is searched before the first frame, and a line that is already there returns at
        // once.
        for (int i = 0; i < 400; ++i) {
            for (const std::string& text : log.Texts())
                if (text.rfind(prefix, 0) == 0) return true;
            Frames(1);
            // The worker needs real time, and frames alone could all be over before the server has
            // answered.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

// One more start inside a test, for tables whose every case wants a fresh game.
struct RateUsRun : RateUsFixture {
    // The base test class leaves this pure virtual, so a body is needed before a run can be
    // created as a local variable. The framework calls neither SetUp nor TearDown on such an
    // object.
    void TestBody() override {}
};

// All cases share one boot and their order matters. The first four must leave the offer unspent;
// the fifth, level 2 from Room to OverWater, gets it, and the sixth repeats the same switch to
// show that it comes once only.
TEST_F(RateUsFixture, TheOfferComesLeavingTheRoomForTheSurfaceAtAnEvenLevelOncePerRun) {
    Boot();
    struct Case {
        const char* what;
        int level;
        GameplayType previous, next;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"level 1 leaving the room", 1, GameplayType::Room, GameplayType::OverWater, false},
        {"level 2 into the room", 2, GameplayType::OverWater, GameplayType::Room, false},
        {"level 2 diving", 2, GameplayType::OverWater, GameplayType::UnderWater, false},
        {"level 3 leaving the room", 3, GameplayType::Room, GameplayType::OverWater, false},
        {"level 2 leaving the room", 2, GameplayType::Room, GameplayType::OverWater, true},
        {"the second time in the run", 2, GameplayType::Room, GameplayType::OverWater, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the window opened by the fifth case would still be showing in the sixth.
        window->ForceClose();
        game->GetPlayer()->SetLevel(c.level);
        Switched(c.previous, c.next);
        EXPECT_EQ(window->IsShowing(), c.shown);
    }
}

TEST_F(RateUsFixture, ARatedPlayerIsNeverAskedAgain) {
    Boot();
    // Loading from no dictionary has to be accepted too; the one with Rated set to 1 is loaded
    // after it.
    rateUs->LoadFromDictionary(nullptr);
    zenk::game::dictionary_json::SaveMap rated;
    rated.Set("Rated", zenk::game::dictionary_json::SaveValue(1));
    rateUs->LoadFromDictionary(&rated);
    // Level 2 leaving the room is what brings the offer to an unrated player, so here only the
    // loaded flag can hold it back.
    game->GetPlayer()->SetLevel(2);
    Switched(GameplayType::Room, GameplayType::OverWater);
    EXPECT_FALSE(window->IsShowing());
}

TEST_F(RateUsFixture, TheRatingGoesToTheStoreOrAsAReviewOrNowhere) {
    testing_support::LoopbackServer server;
    struct Case {
        const char* what;
        int rating;
        std::string review;
        bool rated;
        const char* line;  // the error line, or the store page that opens
    };
    // Ratings run from 1 to 5, so 0 and 6 are refused. A 2 is refused for want of a review, while
    // 3 and 5 open the store page, even when a review was written.
    const std::vector<Case> cases = {
        {"no stars", 0, "text", false, "Wrong rating: 0"},
        {"six stars", 6, "", false, "Wrong rating: 6"},
        {"two stars without a review", 2, "", false, "Review is empty"},
        {"three stars", 3, "", true,
         "OpenURL. Not opened (no launcher): https://play.google.com/store/apps/details?id=games.undersea"},
        {"five stars with a review", 5, "great", true,
         "OpenURL. Not opened (no launcher): https://play.google.com/store/apps/details?id=games.undersea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RateUsRun fixture;
        fixture.Boot();
        // Set although no case should upload, so that a stray upload would go to the local server.
        fixture.rateUs->SetAddReviewUrl(server.Url("/raw"));
        fixture.rateUs->Rate(c.rating, c.review);
        // Refused ratings are logged as well, so this line alone does not mean that the rating
        // counted.
        EXPECT_TRUE(fixture.log.Contains("The user set the rating: " + std::to_string(c.rating)));
        EXPECT_TRUE(fixture.log.Contains(c.line));
        EXPECT_EQ(fixture.rateUs->IsRated(), c.rated);
        // An unrated player is saved without the Rated key, not with a zero in it.
        const auto saved = fixture.rateUs->SaveToDictionary();
        EXPECT_EQ(saved.Find("Rated") != nullptr, c.rated);
    }
    EXPECT_EQ(server.LastBody(), "");  // none of them uploads
}

TEST_F(RateUsFixture, ALowRatingWithAReviewUploadsTheFormOnceAndCountsAsRatedWhateverTheAnswer) {
    testing_support::LoopbackServer server;
    struct Case {
        const char* what;
        const char* path;
        std::string review;
        std::string body;
        const char* line;
    };
    // Spaces, "&", "=", "%" and "?" are percent-encoded, so the player's text cannot split the
    // form into extra fields. In the last case 1999 letters and a two-byte character make 2001
    // bytes; a cut at 2000 would halve that character, so it goes as a whole and 1999 bytes are
    // sent.
    const std::vector<Case> cases = {
        {"accepted", "/raw", "Too dark & cold = 50%?", "game=undersea&rating=2&review=Too%20dark%20%26%20cold%20%3D%2050%25%3F",
         "Review submitted successfully: stored game=undersea"},
        {"a server error", "/server-error", "meh", "game=undersea&rating=2&review=meh",
         "Failed to submit review: HTTP/1.1 500"},
        {"cut at 2000 bytes, not inside a character", "/raw", std::string(1999, 'a') + "\xc3\xa9" + "tail",
         "game=undersea&rating=2&review=" + std::string(1999, 'a'), "Review submitted successfully: stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RateUsRun fixture;
        fixture.Boot();
        fixture.rateUs->SetAddReviewUrl(server.Url(c.path));
        fixture.rateUs->Rate(2, c.review);
        // Checked before the answer is awaited: the player counts as rated as soon as Rate
        // returns, and a server error does not undo it.
        EXPECT_TRUE(fixture.rateUs->IsRated());
        // The server is shared by the cases, so its body may be read only after this case's answer
        // has arrived.
        ASSERT_TRUE(fixture.WaitForLine(c.line));
        EXPECT_EQ(server.LastBody(), c.body);
        // The review itself never reaches the log.
        for (const std::string& text : fixture.log.Texts())
            if (text.rfind("Review submitted", 0) != 0) {
                // Success lines are left out of the search because they quote the server's answer,
                // which can repeat the form.
                EXPECT_EQ(text.find(c.review), std::string::npos) << text;
            }
        // Rated once: a second rating sends nothing.
        fixture.rateUs->Rate(2, "again");
        // Still 1, so the second call ended before it even logged its rating.
        EXPECT_EQ(fixture.log.Count("The user set the rating: 2"), 1);
    }
}

// The review service speaks https: the upload verifies the server's certificate and sends the same form.
TEST_F(RateUsFixture, TheReviewGoesOverVerifiedHttps) {
    testing_support::TlsLoopbackServer server;
    ASSERT_TRUE(server.IsRunning()) << "no TLS test server (openssl)";
    struct Case {
        const char* what;
        bool trusted;
        const char* line;
        const char* body;
    };
    // The refused certificate comes first, while the server has received no form yet; an empty
    // body then shows that the review was not sent before the check failed.
    for (const Case& c : {Case{"an unknown certificate", false, "Failed to submit review: ", ""},
                          Case{"the test authority", true, "Review submitted successfully: stored game=undersea",
                               "game=undersea&rating=1&review=cold%20water"}}) {
        SCOPED_TRACE(c.what);
        RateUsRun run;
        run.Boot();
        zenk::game::network::NetworkSystem::Instance()->HttpSettings().testCaFile =
            c.trusted ? server.CaFile().string() : "";
        run.rateUs->SetAddReviewUrl(server.Url("/raw"));
        run.rateUs->Rate(1, "cold water");
        ASSERT_TRUE(run.WaitForLine(c.line));
        EXPECT_EQ(server.LastBody(), c.body);
        // Holds for the failed upload too.
        EXPECT_TRUE(run.rateUs->IsRated());
    }
}

TEST_F(RateUsFixture, APlatformThatRefusesRatingRecordsNothing) {
    rateAllowed = false;
    Boot();
    rateUs->Rate(4, "");
    EXPECT_TRUE(log.Contains("Rating not allowed"));
    // The platform is asked before the rating is logged, unlike the range and review checks, whose
    // refusals leave this line behind.
    EXPECT_FALSE(log.Contains("The user set the rating: 4"));
    EXPECT_FALSE(rateUs->IsRated());
}

TEST_F(RateUsFixture, TheWindowAsksForAReviewOnlyForLowRatingsAndNeedsAStar) {
    Boot();
    window->Show();
    EXPECT_FALSE(Shown("reviewObject"));
    EXPECT_FALSE(RateEnabled());
    struct Step {
        const char* what;
        int star;            // the star tapped (from 1), or 0 for none
        const char* review;  // typed after the tap, or null
        bool reviewShown;
        bool rateEnabled;
    };
    // The steps build on each other, as stars and text carry over. Two stars need a review, and
    // blanks do not count as one; four stars hide the field and need none; going back to one star
    // finds the earlier text still there, so the button stays enabled.
    const std::vector<Step> steps = {
        {"two stars", 2, nullptr, true, false},
        {"two stars and blanks", 0, "   \n", true, false},
        {"two stars and a review", 0, " dark ", true, true},
        {"four stars", 4, nullptr, false, true},
        {"one star, the review kept", 1, nullptr, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Star nodes are numbered from 0, so two stars means tapping "star1".
        if (step.star) Tap("starsView/star" + std::to_string(step.star - 1));
        if (step.review) TypeReview(step.review);
        EXPECT_EQ(Shown("reviewObject"), step.reviewShown);
        EXPECT_EQ(RateEnabled(), step.rateEnabled);
        EXPECT_EQ(window->StarsView()->Rating(), step.star ? step.star : window->StarsView()->Rating());
    }
    // The field holds " dark " with its blanks; the window hands it out trimmed.
    EXPECT_EQ(window->ReviewText(), "dark");
    // A new showing starts at no stars: the text left in the field does not make a rating.
    window->CloseButtonClicked();
    window->Show();
    EXPECT_EQ(window->StarsView()->Rating(), 0);
    EXPECT_FALSE(Shown("starsView/star0/activeIcon"));
    EXPECT_FALSE(RateEnabled());
    EXPECT_EQ(window->ReviewText(), "dark");
}

TEST_F(RateUsFixture, TheRateButtonRatesAndCloses) {
    Boot();
    window->Show();
    // The fourth star, hence the rating of 4 in the log below. It needs no review, so the button
    // can be tapped straight away.
    Tap("starsView/star3");
    EXPECT_TRUE(Shown("starsView/star3/activeIcon"));
    EXPECT_FALSE(Shown("starsView/star4/activeIcon"));
    Tap("rateButton");
    EXPECT_FALSE(window->IsShowing());
    EXPECT_TRUE(rateUs->IsRated());
    EXPECT_TRUE(log.Contains("The user set the rating: 4"));
}

TEST_F(RateUsFixture, TheQuestionShowsOnlyWithATranslatedTerm) {
    struct Case {
        const char* what;
        const char* config;
        bool shown;
        // How often the missing translation is logged; having no question configured is normal and
        // logs nothing.
        int lines;
    };
    const std::vector<Case> cases = {
        {"no question", "{}", false, 0},
        {"a translated term", R"({"rate_us_question":"RateUs/Message"})", true, 0},
        {"a term without translation", R"({"rate_us_question":"RateUs/NoSuchTerm"})", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RateUsRun fixture;
        // Stored before Boot so that the configuration is there when the start-up runs.
        fixture.tw.store.SetString("remote_config", c.config);
        fixture.Boot();
        fixture.window->Show();
        EXPECT_EQ(fixture.Shown("questionObject"), c.shown);
        EXPECT_EQ(fixture.log.Count("RateUsWindow. No localization for key: RateUs/NoSuchTerm"), c.lines);
    }
}

}  // namespace
